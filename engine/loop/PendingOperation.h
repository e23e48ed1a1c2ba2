#pragma once

namespace engine {

// Something a routine can wait for that finishes outside the frame loop's own bookkeeping: an HTTP
// request, a picture being decoded on a worker thread, a file being read. A routine that writes
// `co_await op` (with op derived from this class, held by shared_ptr or by the awaiting routine) is
// resumed by the loop in the first frame, on the main thread, in which done() reads true. When the
// routine is stopped or its owner destroyed while it waits, the loop calls cancel() instead, and the
// operation must then deliver nothing.
class PendingOperation {
public:
    virtual ~PendingOperation() = default;

    // Polled by the loop on the main thread once per frame while a routine waits on it.
    virtual bool done() const = 0;

    // Called on the main thread when the waiting routine is stopped before done() became true.
    virtual void cancel() {}
};

}  // namespace engine
