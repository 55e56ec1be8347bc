#pragma once

#include <string>
#include <vector>

// Encodes interleaved float samples (-1..1) as an Ogg Vorbis stream in memory. The stream's
// serial number is a parameter, not a random draw, so equal input gives equal bytes.
// Returns false (and an explanation) when the encoder refuses the settings.
bool encodeOggVorbis(const std::vector<float>& interleaved, int channels, int rate,
                     float quality, int serial, std::vector<unsigned char>& out,
                     std::string& error);
