#include "popups/stretchpad/core/web_download.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>

namespace tw {
namespace {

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

size_t onData(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    if (transfer->written + static_cast<int64_t>(bytes) > transfer->maxBytes) {
        transfer->tooLarge = true;
        return 0;
    }
    size_t done = 0;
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
    if (*transfer->progress) (*transfer->progress)({now, total, transfer->text});
    return transfer->cancel->load() ? 1 : 0;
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
    static std::once_flag curlReady;
    std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    DownloadOutcome outcome;
    const std::string part = targetFile + ".part";
    Transfer transfer;
    transfer.maxBytes = limits.maxBytes;
    transfer.cancel = &cancel;
    transfer.progress = &progress;
    transfer.text = fileNameOf(url);
    transfer.fd = open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (transfer.fd < 0) {
        outcome.problem = "cannot write " + part;
        return outcome;
    }

    const std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
    char curlError[CURL_ERROR_SIZE] = "";
    CURLcode code = CURLE_FAILED_INIT;
    if (curl) {
        curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl.get(), CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl.get(), CURLOPT_ERRORBUFFER, curlError);
        curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT, static_cast<long>(limits.connectSeconds));
        curl_easy_setopt(curl.get(), CURLOPT_LOW_SPEED_LIMIT, limits.lowSpeedBytes);
        curl_easy_setopt(curl.get(), CURLOPT_LOW_SPEED_TIME, limits.lowSpeedSeconds);
        curl_easy_setopt(curl.get(), CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
        curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, onData);
        curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &transfer);
        curl_easy_setopt(curl.get(), CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl.get(), CURLOPT_XFERINFOFUNCTION, onProgress);
        curl_easy_setopt(curl.get(), CURLOPT_XFERINFODATA, &transfer);
        code = curl_easy_perform(curl.get());
        curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &outcome.httpStatus);
    }
    const bool flushed = fsync(transfer.fd) == 0;
    const bool closed = close(transfer.fd) == 0;

    if (code == CURLE_OK && outcome.httpStatus == 200 && flushed && closed) {
        std::error_code error;
        std::filesystem::rename(part, targetFile, error);
        if (!error) {
            outcome.result = DownloadResult::Downloaded;
            return outcome;
        }
        outcome.problem = "cannot rename " + part + ": " + error.message();
    } else if (code == CURLE_ABORTED_BY_CALLBACK) {
        outcome.result = DownloadResult::Cancelled;
        outcome.problem = "cancelled";
    } else if (code == CURLE_OK && outcome.httpStatus != 200) {
        outcome.result = DownloadResult::NotServed;
        outcome.problem = "the server answered " + std::to_string(outcome.httpStatus);
    } else if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        outcome.problem = "larger than " + std::to_string(limits.maxBytes) + " bytes";
    } else if (transfer.writeFailed || !flushed || !closed) {
        outcome.problem = "cannot write " + part;
    } else {
        outcome.problem = *curlError != '\0' ? curlError : curl_easy_strerror(code);
    }
    std::error_code ignored;
    std::filesystem::remove(part, ignored);
    return outcome;
}

}  // namespace tw
