#pragma once

#include <sys/types.h>

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/process.h"
#include "platform/unique_fd.h"

// Where the output of the programs the agent starts goes. The agent's log holds the
// agent's own lines and its pop-ups' output, each line labelled; anything else it
// starts (the console, and whatever that starts in turn) writes nowhere.
namespace tw {

// Starts Program with its standard output and error on /dev/null. Not the streams
// the agent was started with: the agent outlives whoever started it, and those are
// by then a script's removed file, a closed terminal or a pipe nobody reads, which
// would stall or end the program. The console tells its own troubles in its windows.
std::shared_ptr<platform::ChildProcess> StartWithoutOutput(const std::string& program,
                                                           const std::vector<std::string>& arguments,
                                                           platform::StartError* error);

// Starts the pop-ups with their output into pipes of its own, which one thread reads:
// each line goes, stamped as the agent's own lines are and labelled with the pop-up's
// file name and process id, where the agent's standard error goes (its log, once
// taken). A thread rather than the agent's loop, so that a pop-up writing never
// waits on an agent that is waiting on the pop-up.
class OutputRelay {
  public:
    static constexpr std::size_t kLongestLine = 4096;  // longer ones are cut into lines this long

    OutputRelay();
    ~OutputRelay();
    OutputRelay(const OutputRelay&) = delete;
    OutputRelay& operator=(const OutputRelay&) = delete;

    // Nothing when it could not start; Error then says why.
    std::shared_ptr<platform::ChildProcess> start(const std::string& program,
                                                  const std::vector<std::string>& arguments,
                                                  platform::StartError* error);
    // Writes what the pipes hold, then reads no more. What a pop-up writes after
    // that is lost (the pop-ups outlive a reader gone: platform/broken_pipe.h).
    void stop();

  private:
    // A pop-up's pipe, and what it wrote of a line not yet ended.
    struct Source {
        platform::UniqueFd fd;
        pid_t pid = 0;
        std::string name;
        std::string pending = {};
    };

    void relay();
    void wake();

    platform::UniqueFd wakeRead_;
    platform::UniqueFd wakeWrite_;
    std::mutex mutex_;
    std::vector<Source> arriving_;  // started, not yet taken by the thread
    bool stopping_ = false;
    std::thread thread_;  // started with the first program
};

}  // namespace tw
