#include "foundation/national_case.h"

namespace qv {
namespace {

constexpr std::array<uint8_t, 38> MakeTable(std::initializer_list<std::pair<int, int>> Changes) {
    std::array<uint8_t, 38> T{};
    for (int I = 0; I < 38; ++I)
        T[static_cast<size_t>(I)] = static_cast<uint8_t>(128 + I);
    for (auto [From, To] : Changes)
        T[static_cast<size_t>(From - 128)] = static_cast<uint8_t>(To);
    return T;
}

inline uint8_t UpByte(uint8_t C) {
    if (C >= 'a' && C <= 'z') return static_cast<uint8_t>(C - 32);
    if (C >= 128 && C <= 165) return NationalUpper[C - 128];
    return C;
}

} // namespace

constinit const std::array<uint8_t, 38> NationalUpper =
    MakeTable({{129, 154}, {130, 69},  {131, 65}, {132, 142}, {133, 65}, {134, 143}, {135, 128},
               {136, 69},  {137, 69},  {138, 69}, {139, 73},  {140, 73}, {141, 73},  {145, 146},
               {147, 79},  {148, 153}, {149, 79}, {150, 85},  {151, 85}, {152, 89},  {160, 65},
               {161, 73},  {162, 79},  {163, 85}, {164, 165}});

constinit const std::array<uint8_t, 38> NationalLower = MakeTable({{128, 135},
                                                                   {142, 132},
                                                                   {143, 134},
                                                                   {144, 130},
                                                                   {146, 145},
                                                                   {153, 148},
                                                                   {154, 129},
                                                                   {165, 164}});

char UpCaseNational(char C) {
    return static_cast<char>(UpByte(static_cast<uint8_t>(C)));
}

char LoCaseNational(char C) {
    auto B = static_cast<uint8_t>(C);
    if (B >= 'A' && B <= 'Z') return static_cast<char>(B + 32);
    if (B >= 128 && B <= 165) return static_cast<char>(NationalLower[B - 128]);
    return C;
}

std::string UpCaseStrNational(std::string_view S) {
    std::string R(S);
    for (char& C : R)
        C = UpCaseNational(C);
    return R;
}

std::string LoCaseStrNational(std::string_view S) {
    std::string R(S);
    for (char& C : R)
        C = LoCaseNational(C);
    return R;
}

void BuildSkipTable(std::string_view Text, SkipTable_T& Table) {
    const auto M = static_cast<uint32_t>(Text.size());
    Table.fill(M);
    for (uint32_t I = 0; I + 1 < M; ++I)
        Table[static_cast<uint8_t>(Text[I])] = M - 1 - I;
}

int64_t SearchBuffer(std::string_view Buffer, const SkipTable_T& Table, std::string_view Text) {
    const size_t M = Text.size();
    const size_t Size = Buffer.size();
    if (M == 0 || M > Size) return SEARCH_NOT_FOUND;
    const auto* B = reinterpret_cast<const uint8_t*>(Buffer.data());
    const auto* T = reinterpret_cast<const uint8_t*>(Text.data());
    if (M == 1) {
        const void* Hit = std::memchr(B, T[0], Size);
        return Hit ? static_cast<const uint8_t*>(Hit) - B : SEARCH_NOT_FOUND;
    }
    const uint8_t Last = T[M - 1];
    for (size_t E = M - 1; E < Size; E += Table[B[E]]) {
        if (B[E] != Last) continue;
        size_t K = 1;
        while (K < M && B[E - K] == T[M - 1 - K])
            ++K;
        if (K == M) return static_cast<int64_t>(E - M + 1);
    }
    return SEARCH_NOT_FOUND;
}

int64_t SearchBufferNoCase(std::string_view Buffer, const SkipTable_T& Table,
                           std::string_view Text) {
    const size_t M = Text.size();
    const size_t Size = Buffer.size();
    if (M == 0 || M > Size) return SEARCH_NOT_FOUND;
    const auto* B = reinterpret_cast<const uint8_t*>(Buffer.data());
    const auto* T = reinterpret_cast<const uint8_t*>(Text.data());
    const uint8_t Last = T[M - 1];
    for (size_t E = M - 1; E < Size; E += Table[UpByte(B[E])]) {
        if (UpByte(B[E]) != Last) continue;
        size_t K = 1;
        while (K < M && UpByte(B[E - K]) == T[M - 1 - K])
            ++K;
        if (K == M) return static_cast<int64_t>(E - M + 1);
    }
    return SEARCH_NOT_FOUND;
}

} // namespace qv
