#pragma once
// The parse passes' trace, copy and output files. They are written only
// when tracing is switched on, only inside the trace folder, under names
// reduced to [0-9A-Za-z._-], and each is created exclusively by its run:
// a name already there gets a numbered sibling instead of being reused, so
// no file outside the run is ever opened, truncated or followed.
#include <map>
#include <string>
#include <string_view>

namespace tamrin {

class TraceFiles {
public:
    // Off: nothing is ever written. folder empty: the user's cache folder's "trace".
    explicit TraceFiles(bool enabled = false, std::string folder = {});

    bool enabled() const { return enabled_; }
    const std::string& folder() const { return folder_; }

    // Appends text to this run's file of that name, creating it on first use.
    // False when tracing is off or the file cannot be made or written.
    bool append(std::string_view name, std::string_view text);

    // Copies the file at source into this run's file of that name (made
    // afresh), with the source's modification time. False when tracing is
    // off, the source is not a regular file or the copy cannot be made.
    bool copyIn(const std::string& source, std::string_view name);

    // The path this run's file of that name has, empty before it was made.
    std::string pathOf(std::string_view name) const;

private:
    std::string create(const std::string& safeName);
    // This run's file of that name, made on first use; empty when it cannot be.
    std::string fileFor(std::string_view name);

    bool enabled_;
    std::string folder_;
    std::map<std::string, std::string> made_; // safe name -> path
};

} // namespace tamrin
