/*
 * Sends GET and POST requests with libcurl through one function, exchange, which HttpGet and
 * HttpPost call with null or real header and body pointers. Each call makes a fresh easy handle,
 * freed by its unique_ptr, while the global setup runs once per process. receive gathers the
 * answer body into a Receiver capped at 16 MiB. Any status code the server sends comes back as an
 * answer; only transport errors fail, and their text goes to the optional error string.
 */
#include "reporter/core/http_transport.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>
#include <sstream>

#include "lib/strings.h"

namespace tw {
namespace {

constexpr size_t kMaxAnswerSize = 16 * 1024 * 1024;

void initialiseCurlOnce() {
    static std::once_flag once;
    // call_once runs the global init only once, even when several threads call at the same time.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Receiver {
    std::string body;
    bool tooLarge = false;
};

size_t receive(char* data, size_t size, size_t count, void* context) {
    auto* receiver = static_cast<Receiver*>(context);
    const size_t length = size * count;
    // Returning fewer bytes than offered makes curl end the transfer with an error; tooLarge lets
    // exchange report the size instead.
    if (receiver->body.size() + length > kMaxAnswerSize) {
        receiver->tooLarge = true;
        return 0;  // curl ends the transfer
    }
    receiver->body.append(data, length);
    return length;
}

struct CurlDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

std::optional<HttpAnswer> exchange(const std::string& url, const std::vector<std::string>* headers,
                                   const std::string_view* body, const HttpTimeouts& timeouts,
                                   std::string* error) {
    const auto fail = [error](std::string why) -> std::optional<HttpAnswer> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (!IsHttpAddress(url)) return fail("'" + url + "' is not an http or https address");
    initialiseCurlOnce();
    const std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl) return fail("the HTTP client could not be set up");

    Receiver receiver;
    char reason[CURL_ERROR_SIZE] = {};
    CURL* handle = curl.get();
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    // Only http and https are allowed, redirects are not followed, and the peer's certificate and
    // host name are both checked.
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    // NOSIGNAL keeps curl from using signals for its timeouts, which a process with several
    // threads needs.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeouts.connect.count()));
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(timeouts.total.count()));
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, reason);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, receive);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &receiver);

    std::unique_ptr<curl_slist, ListDeleter> headerList;
    // A body means POST, and headers must then be non-null, as HttpPost always passes them.
    if (body) {
        curl_easy_setopt(handle, CURLOPT_POST, 1L);
        curl_easy_setopt(handle, CURLOPT_POSTFIELDS, body->data());
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body->size()));
        curl_slist* list = nullptr;
        for (const std::string& header : *headers) {
            curl_slist* longer = curl_slist_append(list, header.c_str());
            if (!longer) {
                curl_slist_free_all(list);
                return fail("the HTTP client ran out of memory");
            }
            list = longer;
        }
        // The body goes at once: no round trip waiting for "100 Continue".
        if (curl_slist* longer = curl_slist_append(list, "Expect:")) list = longer;
        headerList.reset(list);
        curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headerList.get());
    }

    const CURLcode result = curl_easy_perform(handle);
    // Checked before result, since an over-size answer also ends as a curl error.
    if (receiver.tooLarge) return fail("the answer from " + url + " is larger than 16 MiB");
    if (result == CURLE_OPERATION_TIMEDOUT) {
        std::ostringstream seconds;
        // The timeout is shown in seconds: 30000 ms prints as 30.
        seconds << static_cast<double>(timeouts.total.count()) / 1000.0;
        return fail("no answer from " + url + " within " + seconds.str() + " seconds (" +
                    std::string(reason[0] ? reason : curl_easy_strerror(result)) + ")");
    }
    if (result != CURLE_OK) return fail(reason[0] ? reason : curl_easy_strerror(result));

    HttpAnswer answer;
    // An unsuccessful status code is not treated as an error here; callers read status themselves.
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &answer.status);
    answer.body = std::move(receiver.body);
    return answer;
}

}  // namespace

std::optional<HttpAnswer> HttpPost(const std::string& url, const std::vector<std::string>& headers,
                                   std::string_view body, const HttpTimeouts& timeouts, std::string* error) {
    return exchange(url, &headers, &body, timeouts, error);
}

std::optional<HttpAnswer> HttpGet(const std::string& url, const HttpTimeouts& timeouts, std::string* error) {
    return exchange(url, nullptr, nullptr, timeouts, error);
}

bool IsHttpAddress(std::string_view url) {
    for (std::string_view scheme : {"http://", "https://"}) {
        if (url.size() > scheme.size() && SameText(url.substr(0, scheme.size()), scheme)) return true;
    }
    return false;
}

}  // namespace tw
