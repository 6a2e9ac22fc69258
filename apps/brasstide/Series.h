// The economy time series (--series FILE): one JSON line per game second with the purse, the
// level and running counts, for scripts/economy. What is paid into the purse is told apart from
// regeneration, the start purse and the time-away credit here, frame by frame.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace bt {
class App;
}

namespace bt::runner {

class SeriesWriter {
public:
    explicit SeriesWriter(App& app);
    ~SeriesWriter();

    // After each frame: accounts for it and adds a line when a whole game second has passed.
    void AfterFrame();
    // Written atomically at the end of the run; false with *error when it cannot be.
    bool Write(const std::filesystem::path& file, std::string* error) const;

    struct Totals;

private:
    App& app_;
    std::shared_ptr<Totals> totals_;  // shared with the log sink, which may outlive this writer
    std::string lines_;
};

}  // namespace bt::runner
