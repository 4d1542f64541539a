#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "lib/file_text.h"
#include "lib/files.h"
#include "reporter/core/web_service.h"
#include "testsupport/loopback_server.h"

namespace tw::testing {

// The support web service's stand-in, started for one test with its own record folder.
class SoapStandInPeer {
  public:
    explicit SoapStandInPeer(const std::string& mode, std::vector<std::string> extra = {})
        : folder_(GetTempFolder() + "standin-" + std::to_string(++count()) + "/"),
          server_(SOAP_STANDIN, arguments(mode, std::move(extra))) {
        // The client must reach 127.0.0.1 itself, whatever proxy the machine names.
        for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "ALL_PROXY", "all_proxy"})
            unsetenv(name);
        EXPECT_GT(server_.port, 0) << "the stand-in did not start: " << server_.problem;
    }

    std::string address(const std::string& scheme = "http") const {
        return scheme + "://127.0.0.1:" + std::to_string(server_.port) + std::string(kOrvServicePath);
    }

    // What the stand-in recorded of its N-th request (e.g. "http", "Report"); empty when nothing.
    std::string recorded(int request, const std::string& part) const {
        char stem[32];
        std::snprintf(stem, sizeof stem, "request-%04d.", request);
        return ReadFileText(folder_ + stem + part).value_or("");
    }

    int requestCount() const {
        int count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder_))
            count += entry.path().extension() == ".http";
        return count;
    }

  private:
    std::vector<std::string> arguments(const std::string& mode, std::vector<std::string> extra) const {
        std::vector<std::string> all = {"--mode", mode, "--record", folder_};
        all.insert(all.end(), extra.begin(), extra.end());
        return all;
    }
    static int& count() {
        static int started = 0;
        return started;
    }

    std::string folder_;
    LoopbackServer server_;
};

}  // namespace tw::testing
