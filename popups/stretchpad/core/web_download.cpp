/*
 * Downloads one URL to a file through libcurl, which is loaded with dlopen on the first call and
 * kept for the rest of the process. The body is written to targetFile plus ".part" by onData,
 * which enforces the byte limit. onProgress reports progress and reads the cancel flag. Both
 * callbacks reach the call's state through one Transfer passed as libcurl's user pointer. Only a
 * transfer that completed with status 200, and whose part file was flushed and closed, is renamed
 * onto the target; any other outcome gets a result, a technical problem and a cause for the
 * person, and the part file is removed.
 */
#include "popups/stretchpad/core/web_download.h"

#include <curl/curl.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>

namespace tw {
namespace {

// libcurl and the two dozen libraries it brings are loaded on the first download,
// not at every start of the coach: most breaks download nothing.
struct Curl {
    // These are the seven libcurl functions this file calls, looked up by name in the loaded
    // library.
    CURLcode (*global_init)(long);
    CURL* (*easy_init)();
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...);
    CURLcode (*easy_perform)(CURL*);
    CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...);
    void (*easy_cleanup)(CURL*);
    const char* (*easy_strerror)(CURLcode);
};

const Curl* loadCurl(std::string& problem) {
    // The function statics hold the loaded table or the reason loading failed. call_once runs the
    // load, curl_global_init included, a single time even with concurrent callers, and every later
    // call gets the same outcome.
    static std::once_flag once;
    static std::optional<Curl> curl;
    static std::string failure;
    std::call_once(once, [] {
        // RTLD_NOW resolves every symbol at load, so a missing dependency fails here and not
        // mid-transfer. RTLD_LOCAL keeps libcurl's symbols out of the global namespace. The handle
        // is never closed, so the function pointers stay valid.
        void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            failure = std::string("no HTTP client: ") + dlerror();
            return;
        }
        const auto symbol = [&](const char* name) { return dlsym(library, name); };
        Curl loaded{reinterpret_cast<decltype(Curl::global_init)>(symbol("curl_global_init")),
                    reinterpret_cast<decltype(Curl::easy_init)>(symbol("curl_easy_init")),
                    reinterpret_cast<decltype(Curl::easy_setopt)>(symbol("curl_easy_setopt")),
                    reinterpret_cast<decltype(Curl::easy_perform)>(symbol("curl_easy_perform")),
                    reinterpret_cast<decltype(Curl::easy_getinfo)>(symbol("curl_easy_getinfo")),
                    reinterpret_cast<decltype(Curl::easy_cleanup)>(symbol("curl_easy_cleanup")),
                    reinterpret_cast<decltype(Curl::easy_strerror)>(symbol("curl_easy_strerror"))};
        // All seven are required; a single missing symbol leaves curl empty, and every later call
        // returns null.
        if (!loaded.global_init || !loaded.easy_init || !loaded.easy_setopt || !loaded.easy_perform ||
            !loaded.easy_getinfo || !loaded.easy_cleanup || !loaded.easy_strerror) {
            failure = "no HTTP client: libcurl.so.4 lacks a function";
            return;
        }
        // Runs once, before the table is published and before any easy handle is made.
        loaded.global_init(CURL_GLOBAL_DEFAULT);
        curl = loaded;
    });
    // problem receives the stored failure text on every call, and it is empty after a successful
    // load.
    problem = failure;
    return curl ? &*curl : nullptr;
}

// The state one transfer shares between DownloadFile and the two callbacks. cancel and progress
// point at the caller's arguments, which live until easy_perform returns.
struct Transfer {
    int fd = -1;
    int64_t written = 0;
    int64_t maxBytes = 0;
    bool tooLarge = false;
    bool writeFailed = false;
    const std::atomic<bool>* cancel = nullptr;
    const std::function<void(const DownloadProgress&)>* progress = nullptr;
    std::string text;
};

// libcurl treats any return other than size*count as a write error and stops the transfer; this is
// how both the limit and a failed write end it.
size_t onData(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    // The limit is checked before writing, so no byte beyond it reaches the file. With maxBytes
    // 100000, 98304 bytes written and a 16384-byte chunk, the sum is 114688, which exceeds the
    // limit, and nothing of the chunk is written.
    if (transfer->written + static_cast<int64_t>(bytes) > transfer->maxBytes) {
        transfer->tooLarge = true;
        return 0;
    }
    size_t done = 0;
    // write may take fewer bytes than asked, so the loop continues from where it stopped until the
    // whole chunk is written.
    while (done < bytes) {
        const ssize_t n = write(transfer->fd, data + done, bytes - done);
        if (n <= 0) {
            transfer->writeFailed = true;
            return 0;
        }
        done += static_cast<size_t>(n);
    }
    transfer->written += static_cast<int64_t>(bytes);
    return bytes;
}

int onProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
    auto* transfer = static_cast<Transfer*>(user);
    // total is 0 while the size is unknown. now becomes the report's position, which ends at the
    // number of bytes received.
    if (*transfer->progress) (*transfer->progress)({now, total, transfer->text});
    // A nonzero return makes libcurl abort with CURLE_ABORTED_BY_CALLBACK, so a cancel takes
    // effect at the next report.
    return transfer->cancel->load() ? 1 : 0;
}

// Why a transfer that got no whole answer failed, as the person is told.
std::string plainCause(CURLcode code) {
    switch (code) {
        case CURLE_COULDNT_CONNECT:
            return "no server answers at that address";
        case CURLE_COULDNT_RESOLVE_HOST:
            return "the server's name is not known";
        case CURLE_OPERATION_TIMEDOUT:
            return "the server did not answer in time";
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR:
        case CURLE_PARTIAL_FILE:
        case CURLE_GOT_NOTHING:
            return "the connection to the server broke off";
        default:
            return "the transfer failed";
    }
}

std::string fileNameOf(const std::string& url) {
    const size_t slash = url.rfind('/');
    return slash == std::string::npos ? url : url.substr(slash + 1);
}

}  // namespace

DownloadOutcome DownloadFile(const std::string& url, const std::string& targetFile,
                             const std::atomic<bool>& cancel,
                             const std::function<void(const DownloadProgress&)>& progress,
                             const DownloadLimits& limits) {
    DownloadOutcome outcome;
    // loadCurl fills problem, and the result keeps its initial value.
    const Curl* lib = loadCurl(outcome.problem);
    if (lib == nullptr) {
        outcome.cause = "this computer has no HTTP client (libcurl.so.4)";
        return outcome;
    }
    const std::string part = targetFile + ".part";
    Transfer transfer;
    transfer.maxBytes = limits.maxBytes;
    transfer.cancel = &cancel;
    transfer.progress = &progress;
    transfer.text = fileNameOf(url);
    // O_TRUNC discards a part file left by an earlier attempt. O_NOFOLLOW makes open fail when the
    // part path is a symbolic link. O_CLOEXEC keeps the descriptor out of child processes.
    transfer.fd = open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (transfer.fd < 0) {
        outcome.problem = "cannot write " + part;
        outcome.cause = "it cannot be saved as " + part;
        return outcome;
    }

    const std::unique_ptr<CURL, void (*)(CURL*)> curl(lib->easy_init(), lib->easy_cleanup);
    char curlError[CURL_ERROR_SIZE] = "";
    // This code remains when no handle could be made, and it then reaches the last branch.
    CURLcode code = CURLE_FAILED_INIT;
    if (curl) {
        lib->easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
        // Only http and https URLs are fetched, including after any redirect.
        lib->easy_setopt(curl.get(), CURLOPT_PROTOCOLS_STR, "http,https");
        // Keeps libcurl from using signals for its timeouts.
        lib->easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
        lib->easy_setopt(curl.get(), CURLOPT_ERRORBUFFER, curlError);
        lib->easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT, static_cast<long>(limits.connectSeconds));
        lib->easy_setopt(curl.get(), CURLOPT_LOW_SPEED_LIMIT, limits.lowSpeedBytes);
        lib->easy_setopt(curl.get(), CURLOPT_LOW_SPEED_TIME, limits.lowSpeedSeconds);
        // Lets libcurl refuse early when the announced size is over the limit; onData enforces the
        // limit when no size is announced.
        lib->easy_setopt(curl.get(), CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
        lib->easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, onData);
        lib->easy_setopt(curl.get(), CURLOPT_WRITEDATA, &transfer);
        // Progress callbacks are off by default; this enables onProgress.
        lib->easy_setopt(curl.get(), CURLOPT_NOPROGRESS, 0L);
        lib->easy_setopt(curl.get(), CURLOPT_XFERINFOFUNCTION, onProgress);
        lib->easy_setopt(curl.get(), CURLOPT_XFERINFODATA, &transfer);
        code = lib->easy_perform(curl.get());
        // The status is read even after a failure, and it stays 0 when no response arrived.
        lib->easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &outcome.httpStatus);
    }
    // Flushed and closed before any rename, so the target is never renamed into place with
    // unwritten bytes; a failure of either counts as a write failure.
    const bool flushed = fsync(transfer.fd) == 0;
    const bool closed = close(transfer.fd) == 0;

    // libcurl completes a 404 with CURLE_OK here, so the status must be checked as well. The error
    // page's body went to the part file, which is removed below.
    if (code == CURLE_OK && outcome.httpStatus == 200 && flushed && closed) {
        std::error_code error;
        std::filesystem::rename(part, targetFile, error);
        if (!error) {
            outcome.result = DownloadResult::Downloaded;
            return outcome;
        }
        outcome.problem = "cannot rename " + part + ": " + error.message();
        outcome.cause = "it cannot be saved as " + targetFile;
    } else if (code == CURLE_ABORTED_BY_CALLBACK) {
        outcome.result = DownloadResult::Cancelled;
        outcome.problem = outcome.cause = "cancelled";
    } else if (code == CURLE_OK && outcome.httpStatus != 200) {
        outcome.result = DownloadResult::NotServed;
        outcome.problem = "the server answered " + std::to_string(outcome.httpStatus);
        outcome.cause = outcome.httpStatus == 404
                            ? "the server does not offer " + transfer.text + " (it answered 404, not found)"
                            : outcome.problem;
    } else if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        outcome.problem = "larger than " + std::to_string(limits.maxBytes) + " bytes";
        outcome.cause = "the file is " + outcome.problem;
    } else if (transfer.writeFailed || !flushed || !closed) {
        outcome.problem = "cannot write " + part;
        outcome.cause = "it cannot be saved as " + part;
    } else {
        // Uses libcurl's own message when it wrote one, otherwise the generic text for the code.
        outcome.problem = *curlError != '\0' ? curlError : lib->easy_strerror(code);
        outcome.cause = plainCause(code);
    }
    // Every path that did not return after a successful rename ends here, a failed rename
    // included.
    std::error_code ignored;
    std::filesystem::remove(part, ignored);
    return outcome;
}

}  // namespace tw
