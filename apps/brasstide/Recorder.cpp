// Recording a session. Writes to disk happen on a worker thread (a window frame never waits
// for the disk); the newest text replaces one the worker has not started on, and the last
// write waits for the worker, so the file ends with the whole recording.
#include "apps/brasstide/Recorder.h"

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "apps/brasstide/Sha256.h"
#include "apps/brasstide/StateDump.h"
#include "engine/platform/App.h"
#include "engine/platform/AtomicFile.h"

namespace bt::runner {

class BackgroundWriter {
public:
    explicit BackgroundWriter(std::filesystem::path file) : file_(std::move(file)), worker_([this] { Work(); }) {}
    ~BackgroundWriter() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        worker_.join();
    }

    void Post(std::string text) {
        {
            std::lock_guard lock(mutex_);
            pending_ = std::move(text);
        }
        wake_.notify_all();
    }

    // Waits for the worker to be idle, then writes `text` here; the first error seen, if any.
    bool WriteNow(const std::string& text, std::string* error) {
        std::unique_lock lock(mutex_);
        pending_.reset();
        idle_.wait(lock, [&] { return !busy_; });
        std::string writeError;
        if (!WriteFileAtomic(file_, text, &writeError) && firstError_.empty()) firstError_ = writeError;
        if (!firstError_.empty() && error) *error = firstError_;
        return firstError_.empty();
    }

private:
    void Work() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stop_ || pending_; });
            if (!pending_) return;  // stopping with nothing left to write
            std::string text = std::move(*pending_);
            pending_.reset();
            busy_ = true;
            lock.unlock();
            std::string error;
            bool ok = WriteFileAtomic(file_, text, &error);
            lock.lock();
            busy_ = false;
            if (!ok && firstError_.empty()) firstError_ = error;
            idle_.notify_all();
        }
    }

    std::filesystem::path file_;
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::optional<std::string> pending_;
    bool busy_ = false;
    bool stop_ = false;
    std::string firstError_;
    std::thread worker_;  // last: starts once everything above exists
};

std::unique_ptr<Recorder> Recorder::Begin(const std::filesystem::path& file, const std::filesystem::path& dataDir,
                                          std::string* error) {
    std::unique_ptr<Recorder> r(new Recorder());
    r->file_ = file;
    // A recording kept inside the data folder is no part of what the session starts from.
    std::vector<std::string> skip;
    std::error_code ec;
    if (std::filesystem::equivalent(file.parent_path().empty() ? "." : file.parent_path(), dataDir, ec))
        skip.push_back(file.filename().string());
    std::string why;
    auto files = ReadDataFiles(dataDir, skip, &why);
    if (!files) {
        if (error) *error = "cannot read the data folder: " + why;
        return nullptr;
    }
    if (!WriteDataFiles(*files, DataCopyFolder(file), &why)) {
        if (error) *error = "cannot copy the data folder beside the recording: " + why;
        return nullptr;
    }
    for (const DataFile& f : *files) r->data_.push_back(f.digest);
    return r;
}

// The app's input may still hold the observer: a recorder outlives the app it records.
Recorder::~Recorder() = default;

bool Recorder::Attach(App& app, RecordingHeader header, std::string* error) {
    app_ = &app;
    header.data = data_;
    width_ = header.width;
    height_ = header.height;
    writer_ = std::make_unique<RecordingWriter>(header);
    disk_ = std::make_unique<BackgroundWriter>(file_);
    app.input().SetObserver([this](const InputEvent& e) { Add(InputStep{e}); });
    lastFlush_ = std::chrono::steady_clock::now();
    return disk_->WriteNow(writer_->Text(), error);
}

void Recorder::Add(const RecordingStep& step) {
    if (writer_ && !finished_) writer_->Add(step);
}

void Recorder::Command(const std::string& text, const CommandBody& body) {
    if (RecordedAsCommand(body)) Add(CommandStep{text, body});
}

void Recorder::ScreenSize(int width, int height) {
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    Add(SizeStep{width, height});
}

void Recorder::FrameDone(bool fixed, double dt) {
    if (fixed)
        Add(FixedStep{1});
    else
        Add(FramesStep{1, dt});
    const auto now = std::chrono::steady_clock::now();
    if (now - lastFlush_ >= std::chrono::seconds(1)) {
        lastFlush_ = now;
        Flush();
    }
}

void Recorder::Flush() {
    if (writer_ && disk_ && !finished_) disk_->Post(writer_->Text());
}

bool Recorder::Finish(App& app, std::string* error) {
    if (!writer_ || finished_) return true;
    app.input().SetObserver(nullptr);
    RecordingEnd end;
    end.frames = writer_->Frames();
    end.state = Sha256Hex(StateDumpText(app));
    auto player = ReadFile(app.Services().DataFolder() / "PlayerData.txt");
    end.player = player ? Sha256Hex(*player) : "none";
    writer_->End(end);
    finished_ = true;
    app_ = nullptr;
    return disk_->WriteNow(writer_->Text(), error);
}

}  // namespace bt::runner
