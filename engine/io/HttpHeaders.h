#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// The header lines of a request or a response, in the order they came. Names are looked up without
// regard to case; a name may occur more than once ("WWW-Authenticate" with several challenges), and
// GetAll gives every value.
class HttpHeaders {
public:
    void Add(std::string name, std::string value);
    // Replaces every line of that name with one line.
    void Set(std::string name, std::string value);
    void Remove(std::string_view name);

    // The first value of the name, or nothing.
    std::optional<std::string> Get(std::string_view name) const;
    std::vector<std::string> GetAll(std::string_view name) const;
    bool Has(std::string_view name) const { return Get(name).has_value(); }

    const std::vector<std::pair<std::string, std::string>>& lines() const { return lines_; }
    bool empty() const { return lines_.empty(); }
    void Clear() { lines_.clear(); }

    static bool SameName(std::string_view a, std::string_view b);

private:
    std::vector<std::pair<std::string, std::string>> lines_;
};

}  // namespace engine
