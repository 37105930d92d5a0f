#pragma once
// Whether a log line names another FidoNet system than this one: the sign
// that a day whose lines gave no call held calls after all, written by
// another mailer than the MAILER code says. A quiet day of the right mailer
// holds only its own lines (start, end, events), which name no other system.
#include <span>
#include <string>
#include <string_view>

namespace qv {

// The first FidoNet address (zone:net/node, with an optional point and
// domain) in Line that is none of Own (compared without domain and point 0);
// empty when Line names none.
std::string OtherSystemNamed(std::string_view Line, std::span<const std::string> Own);

} // namespace qv
