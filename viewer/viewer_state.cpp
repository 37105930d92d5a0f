#include "viewer/viewer_state.h"

namespace qv {

std::string ProgramTitle = "Quorvel v1.40a6";
std::string ConfigPath;
bool DebugMode = false;

uint8_t ListSide = SIDE_INBOUND;
ListPosition_T ListPos;
SessionList_T ListKind = NormalList;
showstatus ShowFilter = ShowAll;
uint8_t DetailKind = 1;
uint8_t InvertedChoice = 0;
uint32_t ChosenSession = 0;

std::atomic<bool> RereadRequested{false};
std::atomic<bool> ReindexRequested{false};
std::atomic<bool> TerminateRequested{false};

HeaderLayout_T HeaderLayout;

} // namespace qv
