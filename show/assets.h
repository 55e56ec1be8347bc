#pragma once

#include <string>
#include <vector>

class Layer;

// One picture file of the show and the layer it fills.
struct PictureAsset {
    const char* file;  // the name in the data folder
    Layer** layer;
};

#define MORLET4_PICTURE(file, layer, maker) +1
#define MORLET4_MUSIC(file)
constexpr int pictureCount = 0
#include "show/assets.def"
    ;
#undef MORLET4_PICTURE
#undef MORLET4_MUSIC

extern const PictureAsset pictureAssets[pictureCount];
extern const char* const musicFile;

// Every picture is 80x50 cells of two bytes.
constexpr long pictureBytes = 8000;

// The folder the show reads its files from; "data" (in the current folder) until the entry
// says otherwise.
void setDataFolder(const std::string& folder);
const std::string& dataFolder();

// Where the show finds a file of its data folder: the one place such a path is formed.
std::string dataPath(const char* file);

// One sentence per missing, short or long picture (anything but a regular file counts as
// missing) and for a missing music file, in file order.
// The show runs regardless; these only tell the user why parts of it are blank or silent.
// The music is left out where the music player says for itself what it cannot play, the
// pictures where one line says that none is there.
std::vector<std::string> assetWarnings(bool includeMusic = true, bool includePictures = true);
