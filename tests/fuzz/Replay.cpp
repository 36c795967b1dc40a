// The main of a fuzz target in the ordinary build: runs it over every file of the folders (and
// the files) named on the command line, as libFuzzer replays a corpus. A broken property aborts
// the run; so does finding no input at all, so that a lost corpus never passes for a clean one.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int *argc, char ***argv);

int main(int argc, char **argv)
{
    namespace fs = std::filesystem;
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);
    std::vector<fs::path> arquivos;
    for (int i = 1; i < argc; ++i) {
        const fs::path p(argv[i]);
        if (fs::is_directory(p)) {
            for (const auto &e : fs::directory_iterator(p))
                if (e.is_regular_file())
                    arquivos.push_back(e.path());
        } else if (fs::is_regular_file(p)) {
            arquivos.push_back(p);
        } else {
            std::fprintf(stderr, "%s: não encontrado\n", argv[i]);
            return 2;
        }
    }
    std::sort(arquivos.begin(), arquivos.end());
    if (arquivos.empty()) {
        std::fprintf(stderr, "nenhuma entrada\n");
        return 2;
    }
    for (const fs::path &p : arquivos) {
        std::ifstream f(p, std::ios::binary);
        const std::vector<char> bytes{std::istreambuf_iterator<char>(f), {}};
        if (!f.good() && !f.eof()) {
            std::fprintf(stderr, "%s: não pôde ser lido\n", p.c_str());
            return 2;
        }
        // The input goes in a buffer of its own size, so a read past its end is caught.
        std::vector<uint8_t> entrada(bytes.begin(), bytes.end());
        std::fprintf(stderr, "%s\n", p.filename().c_str());
        LLVMFuzzerTestOneInput(entrada.data(), entrada.size());
    }
    std::printf("%zu entradas\n", arquivos.size());
    return 0;
}
