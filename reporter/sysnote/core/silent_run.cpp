#include "reporter/sysnote/core/silent_run.h"

#include <cstdio>

#include "lib/strings.h"
#include "reporter/core/orv_logger.h"

namespace tw {
namespace {

void say(const std::string& message) {
    std::fprintf(stderr, "Sysnote: %s\n", message.c_str());
}

void reportProblem(TOrvLogger& log, const std::string& message) {
    say(message);
    log.Log(message, dlBasic, ecError);
}

}  // namespace

bool FindCmdLineSwitch(const std::vector<std::string>& arguments, std::string_view name) {
    for (const std::string& argument : arguments)
        if (argument.size() > 1 && (argument[0] == '-' || argument[0] == '/') &&
            SameText(std::string_view(argument).substr(1), name))
            return true;
    return false;
}

int RunSilent(ReportRoadSetup setup) {
    setup.silent = true;
    TOrvLogger log;
    log.SetupLogFile(false);
    TReportRoad road(std::move(setup));
    std::string error;
    if (!road.Prepare(&error)) {
        reportProblem(log, error);
        return 1;
    }
    road.StartBuild();
    WaitWithMessages(&road.SentEvent(), kInfinite);
    const SendOutcome outcome = road.LastSend();
    // The road has written it to the log.
    if (!outcome.sent) say(outcome.error);
    // Nobody is there to see a box: what could not be deleted goes to the log.
    if (!road.Finish(&error)) reportProblem(log, error);
    return outcome.sent ? 0 : 1;
}

}  // namespace tw
