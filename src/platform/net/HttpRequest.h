#pragma once

#include <memory>

#include "platform/net/HttpProgress.h"
#include "platform/net/HttpResponse.h"
#include "platform/net/HttpTransfer.h"

namespace bs {

// An exchange running on a worker thread. The main thread polls it (isDone(), progress()) and reads
// the result once it is done; nothing is ever called back from the worker. Copies share the same
// exchange; when the last copy goes away a running exchange is stopped and its thread joined.
class HttpRequest {
public:
    // An empty handle: done at once, with a failed result.
    HttpRequest() = default;

    bool isValid() const { return worker_ != nullptr; }
    bool isDone() const;
    // 0 to 1 by the bytes received; 0 while the size is unknown, 1 once done.
    float progress() const;
    HttpProgress bytes() const;

    // Asks the exchange to stop; it then ends with `cancelled` set.
    void cancel();

    // Blocks until the exchange ends. The result stays readable for the life of the handle.
    const HttpResponse& wait();
    const HttpResponse& result() { return wait(); }

    // Starts the exchange on its own thread.
    static HttpRequest start(HttpTransfer::Request request);

private:
    struct Worker;
    std::shared_ptr<Worker> worker_;
};

}  // namespace bs
