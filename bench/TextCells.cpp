// A text of cells read end to end, as a reader of outside text reads it: lines of a name cell, a
// number cell and a keyword cell, each line ended by a carriage return. One benchmark iteration is
// one whole parse; the time per byte must not grow with the text (the complexity line at the end
// reports the fitted order).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "AEFX_ArbParseHelper.h"

namespace {

// Whole lines of cells, as close to `bytes` characters as lines allow, with the text's NUL.
std::vector<A_char> MakeText(std::size_t bytes) {
    std::string text;
    text.reserve(bytes + 64);
    for (int line = 0; text.size() < bytes; ++line) {
        text += "stop" + std::to_string(line % 1000) + "\t" + std::to_string(line % 97) + ".25\tlinear\r";
    }
    return std::vector<A_char>(text.c_str(), text.c_str() + text.size() + 1);
}

// Reads every line: the name cell, the number, then the keyword matched with a flag. Returns the
// number of lines read, so that a parse that stops early is noticed.
long ParseAll(const std::vector<A_char>& text) {
    A_u_long index = 0;
    long lines = 0;
    A_char cell[AEFX_CELL_SIZE];
    for (;;) {
        if (AEFX_ParseCell(nullptr, nullptr, text.data(), &index, cell) != A_Err_NONE) {
            break;
        }
        A_FpLong number = 0;
        A_Boolean match = 0;
        if (AEFX_ParseFpLong(nullptr, nullptr, text.data(), &index, &number) != A_Err_NONE ||
            AEFX_MatchCell(nullptr, nullptr, "linear", text.data(), &index, &match) != A_Err_NONE || !match) {
            throw std::runtime_error("the text did not read as written");
        }
        benchmark::DoNotOptimize(number);
        ++lines;
        // The line's carriage return is left unread by the last cell.
        if (text[index] == '\r') {
            ++index;
        }
    }
    return lines;
}

void BM_ParseCells(benchmark::State& state) {
    const std::vector<A_char> text = MakeText(static_cast<std::size_t>(state.range(0)));
    long lines = 0;
    for (auto _ : state) {
        lines = ParseAll(text);
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size() - 1));
    state.SetComplexityN(static_cast<std::int64_t>(text.size() - 1));
    state.SetLabel(std::to_string(lines) + " lines of 3 cells, time per whole parse");
}
BENCHMARK(BM_ParseCells)
    ->Arg(1 << 16)
    ->Arg(1 << 18)
    ->Arg(1 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
