#include "analysis/other_systems.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qv {
namespace {

// What a line of a day without calls names: another system (the day had
// calls another mailer's grammar wrote), or none (a quiet day).
TEST(OtherSystems, ALineNamesAnotherSystemOrNone) {
    const std::vector<std::string> Own{"2:240/1000", "", "2:240/1000.1@fidonet"};
    struct Case {
        const char* Line;
        const char* Named;
    };
    const Case Cases[] = {
        {"+ 16 Dec 10:00:02 [1234] call to 2:240/5678@fidonet", "2:240/5678"},
        {"+ 16 Dec 10:00:05 [302] addr: 2:5020/1.5@fidonet", "2:5020/1.5"},
        {"  10:02:21  Bit Bucket BBS, 2:240/7000", "2:240/7000"},
        // Times, dates and the system's own addresses name no other system.
        {"+ 16 Dec 10:00:01 [1234] BEGIN, binkd/1.1a-112/Linux -p", ""},
        {"  00:00:05  FrontDoor 2.12.SW; begin of day", ""},
        {"  12:00:00  Rescanning the outbound of 2:240/1000.0@fidonet", ""},
        {"  12:00:00  Point 2:240/1000.1 polled", ""},
        // A number glued to letters is no zone; half an address is none.
        {"  12:00:00  v2:240/1 x:5/6 2:240/ 2:/5 :240/5", ""},
        {"  12:00:00  own 2:240/1000 then 1:2/3", "1:2/3"},
        {"", ""},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(OtherSystemNamed(C.Line, Own), C.Named) << C.Line;
}

} // namespace
} // namespace qv
