/*
 * Runs HTTP requests through one libcurl multi handle. StartCall gives each request a Transfer,
 * configures its easy handle and files it in a map by id; a request that cannot be sent is filed
 * as well, with the reason. Poll drives libcurl, marks the finished records, then takes them out
 * in id order, fills the shared HttpCall and runs its callback. Cancelling goes the other way:
 * HttpCall marks itself, then calls Forget, which takes the record out. A Transfer must stay at
 * its address while libcurl uses it, since the easy handle points into it.
 */
#include "engine/http/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <exception>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/http/AnswerBuffer.h"
#include "engine/http/Url.h"

namespace engine::http {
namespace {

// call_once makes several clients, even on different threads, share a single global set-up; it is
// left in place until the process ends.
void EnsureCurlGlobal() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

bool IsTokenChar(char c) {
  auto u = static_cast<unsigned char>(c);
  if (u <= 32 || u >= 127) return false;
  return std::string_view("()<>@,;:\\\"/[]?={}").find(c) == std::string_view::npos;
}

// Empty when the header can be sent. Never quotes a value: headers may carry access keys.
std::string HeaderProblem(const std::string& name, const std::string& value) {
  if (name.empty() || !std::all_of(name.begin(), name.end(), IsTokenChar)) {
    return "invalid header name";
  }
  // A line break in a value would end the header and begin another. The explicit length 3 keeps
  // the zero byte in the search set.
  if (value.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) {
    return "invalid value for header '" + name + "'";
  }
  return {};
}

// One request from Send to delivery. Owns the easy handle and every buffer libcurl points at.
struct Transfer {
  std::shared_ptr<HttpCall> call;
  HttpMethod method = HttpMethod::Get;
  std::string url;
  std::string body;
  CURL* easy = nullptr;
  curl_slist* headerList = nullptr;
  bool inMulti = false;
  // Set when the request could not be handed to libcurl; delivered at the next Poll.
  std::string refusal;
  bool finished = false;
  CURLcode result = CURLE_OK;
  AnswerBuffer answer{HttpClient::kDefaultMaxAnswerBytes};
  char errorBuffer[CURL_ERROR_SIZE] = {};

  ~Transfer() {
    // The easy handle goes first, as it still refers to the header list. It must already be out of
    // the multi handle, which Extract and the client's destructor see to.
    if (easy != nullptr) curl_easy_cleanup(easy);
    if (headerList != nullptr) curl_slist_free_all(headerList);
  }

  // Returning less than it was given makes libcurl end the transfer with a write error.
  static size_t OnBody(char* data, size_t size, size_t count, void* self) {
    auto* transfer = static_cast<Transfer*>(self);
    return transfer->answer.AddBody({data, size * count}) ? size * count : 0;
  }

  static size_t OnHeader(char* data, size_t size, size_t count, void* self) {
    auto* transfer = static_cast<Transfer*>(self);
    return transfer->answer.AddHeaderLine({data, size * count}) ? size * count : 0;
  }
};

}  // namespace

HttpClient::Request HttpClient::Request::Get(std::string url, double timeoutSeconds) {
  return {HttpMethod::Get, std::move(url), {}, {}, timeoutSeconds, kDefaultMaxAnswerBytes};
}

HttpClient::Request HttpClient::Request::Post(std::string url, std::string body,
                                              double timeoutSeconds) {
  return {HttpMethod::Post, std::move(url),        std::move(body), {},
          timeoutSeconds,   kDefaultMaxAnswerBytes};
}

HttpClient::Request HttpClient::Request::Put(std::string url, std::string body,
                                             double timeoutSeconds) {
  return {HttpMethod::Put, std::move(url),        std::move(body), {},
          timeoutSeconds,  kDefaultMaxAnswerBytes};
}

HttpClient::Request HttpClient::Request::Delete(std::string url, double timeoutSeconds) {
  return {HttpMethod::Delete, std::move(url), {}, {}, timeoutSeconds, kDefaultMaxAnswerBytes};
}

struct HttpClient::Impl {
  CURLM* multi = nullptr;
  std::unordered_map<uint64_t, std::unique_ptr<Transfer>> transfers;
  uint64_t nextId = 1;

  // Takes a transfer out of the client: libcurl forgets it, the record goes to the caller.
  std::unique_ptr<Transfer> Extract(uint64_t id) {
    auto it = transfers.find(id);
    if (it == transfers.end()) return nullptr;
    std::unique_ptr<Transfer> transfer = std::move(it->second);
    transfers.erase(it);
    // The handle leaves the multi handle before the caller destroys the record, because libcurl
    // requires that order and would otherwise go on using the buffers.
    if (transfer->inMulti) curl_multi_remove_handle(multi, transfer->easy);
    transfer->inMulti = false;
    return transfer;
  }

  // Fills the easy handle; on failure returns why, and nothing is sent.
  std::string Configure(Transfer& t, const HttpHeaders& headers, double timeoutSeconds,
                        std::size_t maxAnswerBytes) {
    // Checks that need no handle come first. Every early return leaves inMulti false, so Extract
    // will not try to remove a handle that was never added.
    if (t.url.empty()) return "empty URL";
    for (const auto& [name, value] : headers) {
      if (std::string problem = HeaderProblem(name, value); !problem.empty()) return problem;
    }
    t.easy = curl_easy_init();
    if (t.easy == nullptr) return "could not create a transfer";

    CURL* e = t.easy;
    curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
    // Keeps libcurl from using signals, which affect the whole process and do not mix with other
    // threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
    if (curl_easy_setopt(e, CURLOPT_URL, t.url.c_str()) != CURLE_OK) return "malformed URL";
    t.answer = AnswerBuffer(maxAnswerBytes);
    // An announced length over the limit is refused before any of the body arrives.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE,
                     static_cast<curl_off_t>(std::min<std::size_t>(maxAnswerBytes, INT64_MAX)));

    if (timeoutSeconds > 0 && std::isfinite(timeoutSeconds)) {
      // libcurl reads 0 as no limit, so a tiny timeout is rounded up: 0.0004 s gives 0.4, then 1
      // ms. The upper bound is the largest value of a 32-bit long, the size of long on Windows.
      double ms = std::clamp(std::ceil(timeoutSeconds * 1000.0), 1.0, 2147483647.0);
      curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(ms));
    }

    bool sendsBody = false;
    switch (t.method) {
      case HttpMethod::Get:
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
        break;
      case HttpMethod::Head:
        curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
        break;
      case HttpMethod::Post:
        sendsBody = true;
        break;
      case HttpMethod::Put:
      case HttpMethod::Patch:
        sendsBody = true;
        [[fallthrough]];
      case HttpMethod::Delete:
        // This changes only the verb; when there is a body, the POSTFIELDS below still supply the
        // data. libcurl copies this string, so the temporary may go.
        curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, std::string(MethodName(t.method)).c_str());
        sendsBody = sendsBody || !t.body.empty();
        break;
    }
    if (sendsBody) {
      // The explicit size lets a body hold zero bytes. libcurl does not copy POSTFIELDS, so t.body
      // must stay unchanged until the transfer ends; setting them also selects POST.
      curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.body.size()));
      curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.body.data());
    }

    bool namesContentType = false;
    for (const auto& [name, value] : headers) {
      namesContentType = namesContentType || EqualsIgnoreCase(name, "Content-Type");
      // "Name;" is libcurl's way to send a header with an empty value ("Name:" removes it).
      std::string line = value.empty() ? name + ";" : name + ": " + value;
      t.headerList = curl_slist_append(t.headerList, line.c_str());
    }
    if (sendsBody && !t.body.empty() && !namesContentType) {
      t.headerList = curl_slist_append(t.headerList, "Content-Type: application/json");
    }
    // Without this libcurl waits up to a second for a "100 Continue" before larger bodies.
    t.headerList = curl_slist_append(t.headerList, "Expect:");
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headerList);

    if (curl_multi_add_handle(multi, e) != CURLM_OK) return "could not start the transfer";
    t.inMulti = true;
    return {};
  }
};

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {
  EnsureCurlGlobal();
  impl_->multi = curl_multi_init();
  if (impl_->multi == nullptr) Log::Error("HTTP: could not create the libcurl multi handle");
}

HttpClient::~HttpClient() {
  // Quiet: the calls settle as cancelled and no callback runs.
  std::vector<HttpCall::Callback> dropped;
  // Marking directly instead of calling Cancel matters: Cancel would reach Forget and erase from
  // the map being walked. The dropped callbacks are kept aside and destroyed at the end of the
  // function, after the records and the multi handle are gone.
  for (auto& [id, transfer] : impl_->transfers) {
    dropped.push_back(transfer->call->MarkCancelled());
    if (transfer->inMulti) curl_multi_remove_handle(impl_->multi, transfer->easy);
    transfer->inMulti = false;
  }
  impl_->transfers.clear();
  if (impl_->multi != nullptr) curl_multi_cleanup(impl_->multi);
}

HttpRequestHandle HttpClient::Send(Request request, HttpCall::Callback callback) {
  return HttpRequestHandle(StartCall(std::move(request), std::move(callback)));
}

std::shared_ptr<HttpCall> HttpClient::Start(Request request) {
  return StartCall(std::move(request), {});
}

std::shared_ptr<HttpCall> HttpClient::StartCall(Request request, HttpCall::Callback callback) {
  // Ids start at 1, so 0 stays free for HttpRequestHandle::Id to mean no call.
  uint64_t id = impl_->nextId++;
  auto transfer = std::make_unique<Transfer>();
  transfer->call = std::make_shared<HttpCall>(HttpCall::Private{}, this, id, std::move(callback));
  transfer->method = request.method;
  transfer->url = std::move(request.url);
  transfer->body = std::move(request.body);
  if (impl_->multi == nullptr) {
    transfer->refusal = "no HTTP client";
  } else {
    transfer->refusal = impl_->Configure(*transfer, request.headers, request.timeoutSeconds,
                                         request.maxAnswerBytes);
  }
  std::shared_ptr<HttpCall> call = transfer->call;
  // A refused request is filed too, which is how its failure reaches the callback in Poll rather
  // than inside Send.
  impl_->transfers.emplace(id, std::move(transfer));
  return call;
}

void HttpClient::Poll() {
  if (impl_->transfers.empty()) return;
  if (impl_->multi != nullptr) {
    int running = 0;
    if (CURLMcode code = curl_multi_perform(impl_->multi, &running); code != CURLM_OK) {
      Log::Error("HTTP: transfers stalled: {}", curl_multi_strerror(code));
    }
    int left = 0;
    // Messages are only noted here and delivery waits, because removing a handle invalidates
    // libcurl's message data.
    while (CURLMsg* message = curl_multi_info_read(impl_->multi, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      Transfer* transfer = nullptr;
      curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
      if (transfer == nullptr) continue;
      transfer->finished = true;
      transfer->result = message->data.result;
    }
  }

  // Ids are copied first because callbacks may add or erase records while delivery runs. Map order
  // is arbitrary, so sorting delivers in start order; a request refused during a callback waits
  // for the next Poll.
  std::vector<uint64_t> ready;
  for (const auto& [id, transfer] : impl_->transfers) {
    if (transfer->finished || !transfer->refusal.empty()) ready.push_back(id);
  }
  std::sort(ready.begin(), ready.end());

  for (uint64_t id : ready) {
    // Gone when an earlier callback cancelled it.
    std::unique_ptr<Transfer> transfer = impl_->Extract(id);
    if (transfer == nullptr) continue;

    HttpResponse response;
    if (!transfer->refusal.empty()) {
      response.error = std::move(transfer->refusal);
    } else if (transfer->answer.OverLimit() || transfer->result == CURLE_FILESIZE_EXCEEDED) {
      // Tested before the general failure, since stopping an oversized answer reaches result as a
      // write error whose text would not name the limit. CURLE_FILESIZE_EXCEEDED is the case where
      // the announced length was already too large.
      response.error = "answer larger than " + std::to_string(transfer->answer.MaxBytes()) +
                       " bytes; transfer stopped";
    } else if (transfer->result != CURLE_OK) {
      response.timedOut = transfer->result == CURLE_OPERATION_TIMEDOUT;
      response.error = transfer->errorBuffer[0] != '\0' ? transfer->errorBuffer
                                                        : curl_easy_strerror(transfer->result);
    } else {
      long status = 0;
      curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &status);
      response.transportOk = true;
      response.status = static_cast<int>(status);
      response.body = transfer->answer.TakeBody();
      response.headers = transfer->answer.TakeHeaders();
    }
    HttpMethod method = transfer->method;
    std::string url = std::move(transfer->url);
    if (!response.transportOk) {
      Log::Warning("HTTP {} {} failed: {}", MethodName(method), UrlForLog(url), response.error);
    }

    // The record is freed before the callback runs, while this local pointer keeps the call and
    // its response alive. The call is settled first, so inside the callback Done() is true and
    // cancelling it has no effect. Moving the callback out lets its captures go once it has run.
    std::shared_ptr<HttpCall> call = std::move(transfer->call);
    transfer.reset();
    call->response_ = std::move(response);
    call->done_ = true;
    call->owner_ = nullptr;
    HttpCall::Callback callback = std::move(call->callback_);
    if (!callback) continue;
    // An exception is logged here so that the remaining finished requests are still delivered.
    try {
      callback(call->response_);
    } catch (const std::exception& error) {
      Log::Error("HTTP callback for {} {} threw: {}", MethodName(method), UrlForLog(url),
                 error.what());
    } catch (...) {
      Log::Error("HTTP callback for {} {} threw", MethodName(method), UrlForLog(url));
    }
  }
}

// Counts finished requests too, until Poll delivers them.
std::size_t HttpClient::PendingCount() const { return impl_->transfers.size(); }

bool HttpClient::Cancel(uint64_t id) {
  auto it = impl_->transfers.find(id);
  if (it == impl_->transfers.end()) return false;
  // This reference keeps the call alive while its Cancel comes back through Forget and destroys
  // the record.
  std::shared_ptr<HttpCall> call = it->second->call;
  call->Cancel();
  return true;
}

void HttpClient::CancelAll() {
  std::vector<std::shared_ptr<HttpCall>> calls;
  calls.reserve(impl_->transfers.size());
  // Cancelling erases records, so the calls are copied out first; one that is already settled when
  // its turn comes is skipped by its own Cancel.
  for (const auto& [id, transfer] : impl_->transfers) calls.push_back(transfer->call);
  for (auto& call : calls) call->Cancel();
}

void HttpClient::Forget(uint64_t id) { impl_->Extract(id).reset(); }

}  // namespace engine::http
