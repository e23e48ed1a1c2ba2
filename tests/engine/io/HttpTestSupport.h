#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/io/HttpClient.h"

namespace engine {

// Runs the client the way the frame loop does, one Poll per "frame", sleeping on its sockets in
// between, until the condition holds. The frame bound only keeps a broken test from hanging; no
// result depends on how long anything takes.
inline bool PollUntil(HttpClient& client, const std::function<bool()>& condition, int maxFrames = 1500) {
    for (int frame = 0; frame < maxFrames; ++frame) {
        client.Poll();
        if (condition()) return true;
        client.Wait(20);
    }
    return condition();
}

inline std::shared_ptr<HttpRequest> Fetch(HttpClient& client, std::shared_ptr<HttpRequest> request) {
    client.Send(request);
    EXPECT_TRUE(PollUntil(client, [&] { return request->done(); })) << request->url();
    return request;
}

}  // namespace engine
