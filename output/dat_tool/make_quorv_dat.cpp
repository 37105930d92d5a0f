// Packs the default templates into QUORV.DAT at build time:
//   make_quorv_dat <QUORV.DAT> <entry 1 file> [<entry 2 file> ...]
// The entries are taken byte for byte; the file appears only when complete.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "analysis/dat_file.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: make_quorv_dat <QUORV.DAT> <entry file>...\n";
        return 2;
    }
    std::vector<std::string> Entries;
    for (int I = 2; I < argc; ++I) {
        std::ifstream In(argv[I], std::ios::binary);
        if (!In) {
            std::cerr << "make_quorv_dat: cannot read " << argv[I] << "\n";
            return 1;
        }
        Entries.emplace_back(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
    }
    const std::string Out = argv[1];
    const std::string Temp = Out + ".new";
    {
        std::ofstream File(Temp, std::ios::binary | std::ios::trunc);
        File << qv::BuildDatFile(Entries);
        if (!File.flush()) {
            std::cerr << "make_quorv_dat: cannot write " << Temp << "\n";
            return 1;
        }
    }
    if (std::rename(Temp.c_str(), Out.c_str()) != 0) {
        std::cerr << "make_quorv_dat: cannot write " << Out << "\n";
        return 1;
    }
    return 0;
}
