#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "platform/unique_fd.h"

// The agent's own log, $XDG_RUNTIME_DIR/tidewell-agent-<uid>.log ($TMPDIR, else
// /tmp, when XDG_RUNTIME_DIR is not set). However the agent was started (from a
// script, by the console, by a desktop's autostart), its lines go there, and so
// does its standard output and error once it has taken them; the pop-ups' output
// comes in labelled with their names (child_output.h), and nothing else the agent
// starts writes there. The file is only ever appended to: the agent that runs and
// another that finds it running write it side by side. Past kLimit it becomes
// <log>.1, replacing the older one, and a new file begins.
namespace tw {

class AgentLog {
  public:
    static constexpr std::uintmax_t kLimit = 1024 * 1024;

    static std::string DefaultPath();
    // Text as a line of the log: the date, the time and the writer's process id before it.
    static std::string Line(pid_t writer, const std::string& text);

    // Opens Path for appending, creating it; when it cannot, Problem says why and
    // the lines go to standard error only.
    explicit AgentLog(std::string path = DefaultPath(), std::uintmax_t limit = kLimit);

    const std::string& path() const { return path_; }
    // Empty while the file can be written.
    const std::string& problem() const { return problem_; }

    // Text as one line of the log, written by this process. Until the output is
    // taken it goes to standard error as well, as it stands.
    void write(const std::string& text);
    // From now on standard output and error are the log. False when there is no file.
    bool takeOutput();
    // Begins a new file when this one has grown past the limit (or another agent
    // has moved it away); looks at most once a minute.
    void keepBounded();

  private:
    void rollOver();
    void reopen();

    std::string path_;
    std::uintmax_t limit_;
    std::string problem_;  // before the file, which says it when it cannot be opened
    platform::UniqueFd fd_;
    bool outputTaken_ = false;
    std::chrono::steady_clock::time_point nextLook_{};
};

}  // namespace tw
