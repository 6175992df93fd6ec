#pragma once

#include <functional>

/// Processes Qt's events until a condition holds, which it looks at first and then after each of them and
/// every few milliseconds. No test clock moves. Throws std::runtime_error after a minute of real time.
void waitUntil(const std::function<bool()>& holds, const char* what = "a condition");

/// Processes the events that have come in so far, and waits for none.
void processArrivedEvents();
