#pragma once

#include <chrono>
#include <functional>

namespace platform {

// Dispatches every pending event (input, timers, repaints) from inside a handler.
void processMessages();

// The same, but user input stays queued for the event loop; for handlers that must not run
// another handler's input inside themselves.
void processMessagesExceptInput();

// Blocks the thread for the given time, as a settle delay's pause does.
using Pause = std::function<void(std::chrono::milliseconds)>;
void sleepFor(std::chrono::milliseconds duration);

} // namespace platform
