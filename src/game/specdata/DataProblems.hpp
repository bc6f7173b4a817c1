#pragma once
// What the boot's check of the data found: problems that stop the boot (the
// game cannot play as the data means it to) and warnings (the game goes on,
// as with a missing text, which shows its key). Each names its file, sheet,
// column and row, or its document, object and field.
#include <string>
#include <vector>

namespace game {

struct DataProblem {
    bool stops = true;
    std::string text;
};

class DataProblems {
public:
    void Stop(std::string text) { _list.push_back({true, std::move(text)}); }
    void Warn(std::string text) { _list.push_back({false, std::move(text)}); }

    const std::vector<DataProblem>& All() const { return _list; }
    // One log line per problem (warnings as warnings); then, when any of them
    // stops the boot, throws SpecDataError with the first of those.
    void Report() const;
    bool Stops() const {
        for (const DataProblem& p : _list)
            if (p.stops) return true;
        return false;
    }

private:
    std::vector<DataProblem> _list;
};

} // namespace game
