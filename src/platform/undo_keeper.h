// What each output box keeps for "撤消设置": one level, the page's settings
// before the program changed them. Both forms keep it the same way.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

class UndoKeeper {
public:
    void keep(std::string_view box, std::string settings) { kept_[std::string(box)] = std::move(settings); }

    // What the box kept, taken out of it.
    std::optional<std::string> take(std::string_view box) {
        auto kept = kept_.find(box);
        if (kept == kept_.end()) return std::nullopt;
        std::string settings = std::move(kept->second);
        kept_.erase(kept);
        return settings;
    }

    bool keeps(std::string_view box) const { return kept_.find(box) != kept_.end(); }

    // A change of the box's own text: what was kept no longer fits it.
    void forget(std::string_view box) {
        if (auto kept = kept_.find(box); kept != kept_.end()) kept_.erase(kept);
    }

private:
    std::map<std::string, std::string, std::less<>> kept_;
};
