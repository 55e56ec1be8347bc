// The module's entry points, which the page's script calls: the data it must fetch, the
// address's options, the live show one turn per animation frame, and the page record.
#include <emscripten.h>

#include <memory>
#include <string>

#include "demo/HeadlessRun.h"
#include "demo/timeline.h"
#include "show/assets.h"
#include "web/CanvasScreen.h"
#include "web/PageAddress.h"
#include "web/PageClock.h"
#include "web/PageKeys.h"
#include "web/PageMusic.h"
#include "web/RecordedFrames.h"

namespace {

struct LiveShow {
    PageClock clock;
    PageKeys keys;
    CanvasScreen screen;
    PageMusic music;
    bool running = false;
};
LiveShow live;

PageAddress address;
RecordedFrames recordedFrames;
std::unique_ptr<HeadlessRun> recordRun;

// Strings handed to the script stay valid until the next call that returns one.
const char* handOver(const std::string& text) {
    static std::string kept;
    kept = text;
    return kept.c_str();
}

bool keyNamed(const char* code, Key& key) {
    const std::string name = code;
    if (name == "Space") key = Key::space;
    else if (name == "Escape") key = Key::escape;
    else return false;
    return true;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* morlet4Title() { return consoleTitle; }

// One line per data file: the address to fetch it from, the path the show opens it by, and
// whether it is a picture or the music.
EMSCRIPTEN_KEEPALIVE const char* morlet4DataFiles() {
    std::string list;
    for (const PictureAsset& picture : pictureAssets)
        list += std::string(MORLET4_WEB_DATA) + picture.file + "\t" + dataPath(picture.file) + "\tpicture\n";
    list += std::string(MORLET4_WEB_DATA) + musicFile + "\t" + dataPath(musicFile) + "\tmusic\n";
    return handOver(list);
}

// The address's options, one name and value at a time, then checked together: "" when
// fine, else the error. 1 from morlet4Recording when the page is to record.
EMSCRIPTEN_KEEPALIVE const char* morlet4AddressOption(const char* name, const char* value) {
    std::string error;
    return handOver(address.read(name, value, error) ? "" : error);
}
EMSCRIPTEN_KEEPALIVE const char* morlet4CheckAddress() {
    std::string error;
    return handOver(address.check(error) ? "" : error);
}
EMSCRIPTEN_KEEPALIVE int morlet4Recording() { return address.record; }

// The live show: started from a click, one turn per animation frame until a turn says it
// is over, then stopped.
EMSCRIPTEN_KEEPALIVE int morlet4StartLive() {
    live.keys.reset();
    seams = Seams{&live.clock, &live.keys, &live.screen, &live.music};
    live.screen.open();
    setupConsole();
    live.running = startDemo();
    return live.running;
}
EMSCRIPTEN_KEEPALIVE int morlet4LiveTurn() {
    if (live.running) live.running = demoTurn();
    return live.running;
}
EMSCRIPTEN_KEEPALIVE void morlet4StopLive() {
    live.running = false;
    stopDemo();
    live.screen.close();
}

// Key events by their code ("Space", "Escape"); other keys are not the show's. 1 when taken.
EMSCRIPTEN_KEEPALIVE int morlet4Key(const char* code, int down) {
    Key key;
    if (!keyNamed(code, key)) return 0;
    if (down) live.keys.down(key);
    else live.keys.up(key);
    return 1;
}
EMSCRIPTEN_KEEPALIVE void morlet4ReleaseKeys() { live.keys.releaseAll(); }

// Where the live show is and the cells of the frame it presented last, for whoever
// watches the page.
EMSCRIPTEN_KEEPALIVE int morlet4Pattern() { return pattern; }
EMSCRIPTEN_KEEPALIVE int morlet4Row() { return row; }
EMSCRIPTEN_KEEPALIVE const Cell* morlet4Frame() { return FrameBuffer; }
EMSCRIPTEN_KEEPALIVE int morlet4FrameBytes() { return frameBytes; }

// The page record: the record mode's run on the address's settings, turn by turn, so the
// page stays responsive; its frames go to the script.
EMSCRIPTEN_KEEPALIVE void morlet4StartRecord() {
    recordRun = std::make_unique<HeadlessRun>(address.settings, recordedFrames);
    if (!recordRun->start()) recordRun.reset();
}
EMSCRIPTEN_KEEPALIVE int morlet4RecordTurn() { return recordRun && recordRun->turn(); }
EMSCRIPTEN_KEEPALIVE void morlet4FinishRecord() {
    if (recordRun) recordRun->finish();
    recordRun.reset();
}

}  // extern "C"
