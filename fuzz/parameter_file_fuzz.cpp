// The parameter file reader on any bytes of any length. The bytes go into an
// in-memory file that loadParameters opens by its path, so each input costs
// no disk. The reader must agree with the number reader over the same bytes
// as one string: the file's own buffering (a refill every few kilobytes)
// must not change what is read.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "fuzz/FuzzInput.h"
#include "fuzz/MemoryFile.h"
#include "physics/PendulumParameters.h"
#include "real/Real.h"
#include "real/RunTimeError.h"
#include "storage/ParameterFile.h"
#include "text/NumberText.h"
#include "text/StringSource.h"

namespace {

using namespace kyvadlo;

using fuzz::MemoryFile;

struct Outcome {
    int code = 0;  // 0: read; else the run-time error code
    double values[4] = {0, 0, 0, 0};
};

Outcome readAsString(std::string_view bytes) {
    Outcome o;
    StringSource in(bytes);
    try {
        for (double& v : o.values) {
            v = readReal(in).value();
        }
    } catch (const RunTimeError& e) {
        o.code = e.code;
    }
    return o;
}

Outcome readAsFile(const std::string& path) {
    Outcome o;
    try {
        const PendulumParameters p = loadParameters(path);
        o.values[0] = p.ms.value();
        o.values[1] = p.mk.value();
        o.values[2] = p.r.value();
        o.values[3] = p.l.value();
    } catch (const RunTimeError& e) {
        o.code = e.code;
    }
    return o;
}

std::string describe(const Outcome& o) {
    char text[160];
    std::snprintf(text, sizeof text, "code %d, values %.17g %.17g %.17g %.17g", o.code, o.values[0],
                  o.values[1], o.values[2], o.values[3]);
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static MemoryFile file("Kyvadlo.Dat");
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    file.hold(bytes);

    const Outcome loaded = readAsFile(file.path());
    FUZZ_CHECK(loaded.code == 0 || loaded.code == errc::invalidNumericFormat, describe(loaded));
    if (loaded.code == 0) {
        for (const double v : loaded.values) {
            FUZZ_CHECK(std::isfinite(v) && std::fabs(v) <= Real::largest, describe(loaded));
            FUZZ_CHECK(v == 0.0 || std::fabs(v) >= Real::smallest, describe(loaded));
        }
    }
    const Outcome expected = readAsString(bytes);
    FUZZ_CHECK(loaded.code == expected.code,
               describe(loaded) + " but as a string " + describe(expected));
    if (loaded.code == 0) {
        for (int i = 0; i < 4; ++i) {
            FUZZ_CHECK(loaded.values[i] == expected.values[i],
                       describe(loaded) + " but as a string " + describe(expected));
        }
    }
    return 0;
}
