// The recorder of a session (--record): copies the data folder's starting files beside the
// recording, then keeps every step the session takes. The recording goes to disk atomically
// about once a second of real time, so a killed game leaves what it had, and is finished with
// the digests of the state it ended in.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "apps/brasstide/DataFiles.h"
#include "apps/brasstide/Recording.h"

namespace bt {
class App;
}

namespace bt::runner {

class BackgroundWriter;

class Recorder {
public:
    // Before the app exists (it writes into the data folder at once): reads the starting files
    // and copies them to FILE.data/. Nothing, with *error, when that fails.
    static std::unique_ptr<Recorder> Begin(const std::filesystem::path& file, const std::filesystem::path& dataDir,
                                           std::string* error);
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // The header (its data listing is the recorder's own); from here on every input event the
    // app queues is recorded. The recording is on disk once this returns true. The recorder must
    // outlive the app.
    bool Attach(App& app, RecordingHeader header, std::string* error);
    void Add(const RecordingStep& step);
    // A script command the session runs; taps, keys and dumps are left out (RecordedAsCommand).
    void Command(const std::string& text, const CommandBody& body);
    // A screen size seen before a frame; recorded when it changed.
    void ScreenSize(int width, int height);
    // After each frame: the frame itself; about once a second the recording so far goes to disk.
    void FrameDone(bool fixed, double dt);
    // The end, after BeginShutdown: the digests of the state dump and of "PlayerData.txt", and
    // the file written for good. False, with *error, when the recording could not be written.
    bool Finish(App& app, std::string* error);

    const std::filesystem::path& File() const { return file_; }
    static std::filesystem::path DataCopyFolder(const std::filesystem::path& file) { return file.string() + ".data"; }

private:
    Recorder() = default;
    void Flush();

    std::filesystem::path file_;
    std::vector<DataFileDigest> data_;
    std::unique_ptr<RecordingWriter> writer_;
    std::unique_ptr<BackgroundWriter> disk_;
    App* app_ = nullptr;
    int width_ = 0, height_ = 0;
    std::chrono::steady_clock::time_point lastFlush_;
    bool finished_ = false;
};

}  // namespace bt::runner
