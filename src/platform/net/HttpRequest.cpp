/*
 * Runs HttpTransfer::perform() on a worker thread and exposes it through atomics in Shared. The
 * worker writes byte counts and then the response there; cancel() raises a flag that the progress
 * callback reads at its next call. Setting `done` comes last, because it publishes the response to
 * the polling side.
 */
#include "platform/net/HttpRequest.h"

#include <atomic>
#include <system_error>
#include <thread>

namespace bs {

namespace {

struct Shared {
    std::atomic<std::uint64_t> received{0};
    std::atomic<std::uint64_t> total{0};
    std::atomic<bool> cancelRequested{false};
    std::atomic<bool> done{false};
    // Written by the worker before `done` is set, read by the owner only after it is seen set.
    HttpResponse response;
};

}  // namespace

struct HttpRequest::Worker {
    std::shared_ptr<Shared> shared = std::make_shared<Shared>();
    std::thread thread;

    // Destroying a joinable std::thread ends the process, so the thread is joined here. The flag
    // is raised first, so the join need not wait for the whole transfer.
    ~Worker() {
        shared->cancelRequested = true;
        if (thread.joinable()) thread.join();
    }
};

HttpRequest HttpRequest::start(HttpTransfer::Request request) {
    HttpRequest handle;
    handle.worker_ = std::make_shared<Worker>();
    std::shared_ptr<Shared> shared = handle.worker_->shared;
    try {
        // The thread holds Shared but not Worker. Holding Worker would keep it alive after the
        // last handle went, and its destructor could not stop the exchange.
        handle.worker_->thread = std::thread([shared, request = std::move(request)] {
            HttpResponse response = HttpTransfer::perform(request, [&shared](const HttpProgress& progress) {
                shared->received.store(progress.received, std::memory_order_relaxed);
                shared->total.store(progress.total, std::memory_order_relaxed);
                return !shared->cancelRequested.load(std::memory_order_relaxed);
            });
            shared->received.store(response.bytesReceived, std::memory_order_relaxed);
            if (response.ok()) shared->total.store(response.bytesReceived, std::memory_order_relaxed);
            shared->response = std::move(response);
            // Pairs with the acquire load in isDone(): whoever sees true also sees the finished
            // response.
            shared->done.store(true, std::memory_order_release);
        });
    } catch (const std::system_error& e) {
        // No thread exists here, so the failure is stored as a finished result and wait() returns
        // it without joining.
        shared->response.curlCode = 2;  // CURLE_FAILED_INIT
        shared->response.error = std::string("could not start a request thread: ") + e.what();
        shared->done.store(true, std::memory_order_release);
    }
    return handle;
}

bool HttpRequest::isDone() const {
    return !worker_ || worker_->shared->done.load(std::memory_order_acquire);
}

float HttpRequest::progress() const {
    if (isDone()) return 1.f;
    return bytes().fraction();
}

HttpProgress HttpRequest::bytes() const {
    if (!worker_) return {};
    return {worker_->shared->received.load(std::memory_order_relaxed),
            worker_->shared->total.load(std::memory_order_relaxed)};
}

void HttpRequest::cancel() {
    if (worker_) worker_->shared->cancelRequested = true;
}

const HttpResponse& HttpRequest::wait() {
    if (!worker_) {
        static const HttpResponse empty{2, "empty request", 0, {}, {}, {}, 0, false};
        return empty;
    }
    if (worker_->thread.joinable()) worker_->thread.join();
    return worker_->shared->response;
}

}  // namespace bs
