#include "runtime/platform/RecordScreen.h"

bool RecordScreen::open() {
    file = std::fopen(path.c_str(), "wb");
    return file != nullptr;
}

bool RecordScreen::present(const Cell* frame) {
    if (maxFrames >= 0 && framesWritten >= maxFrames) return false;
    if (!file || std::fwrite(frame, 1, frameBytes, file) != static_cast<size_t>(frameBytes)) {
        writeFailed = true;
        return false;
    }
    ++framesWritten;
    return maxFrames < 0 || framesWritten < maxFrames;
}

void RecordScreen::close() {
    if (file) {
        if (std::fclose(file) != 0) writeFailed = true;
        file = nullptr;
    }
}
