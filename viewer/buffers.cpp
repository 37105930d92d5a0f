#include "viewer/buffers.h"

#include "config/tariffs.h"

namespace qv {

std::vector<uint32_t> RowMap;
std::vector<std::string> PageBuffer;

void AllocBuffers() {
    RowMap.assign(ROW_MAP_SIZE + 1, 0);
    PageBuffer.assign(PAGE_BUFFER_LINES, std::string());
}

void FreeBuffers() {
    std::vector<uint32_t>().swap(RowMap);
    std::vector<std::string>().swap(PageBuffer);
    FreeTariffTables();
}

} // namespace qv
