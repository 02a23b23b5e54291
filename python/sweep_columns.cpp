/*
 * Runs a list of designs and gathers the results column by column into buffers that NumPy can take
 * over. A first estimate refuses what cannot fit; then the number buffers are made at full size
 * while Python may still be called. During the run, without the GIL, the result callback writes
 * one row per design through raw pointers and appends the words to compact text columns. Once the
 * GIL is back, those are widened to fixed-width cells, each checked against memory again, and all
 * is put into the dict.
 */
#include "sweep_columns.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "batch/available_cores.h"
#include "batch/design_list.h"
#include "batch/design_runs.h"
#include "design/design_record.h"
#include "design/design_run.h"
#include "design/design_values.h"
#include "python_support.h"
#include "visible_memory.h"

namespace hene::python {

namespace {

namespace py = pybind11;

[[noreturn]] void memoryError(const std::string& message) {
  PyErr_SetString(PyExc_MemoryError, message.c_str());
  throw py::error_already_set();
}

// a * b, or none where it does not fit in 64 bits.
std::optional<std::uint64_t> product(std::uint64_t a, std::uint64_t b) {
  std::uint64_t out = 0;
  if (__builtin_mul_overflow(a, b, &out)) return std::nullopt;
  return out;
}

// Refused before it is asked of the system: a request beyond what this
// process can have would fail, or worse, be granted and then not be there.
void checkFits(std::optional<std::uint64_t> bytes, std::uint64_t designs, const char* what,
               std::uint64_t besides = 0) {
  const std::uint64_t visible = visibleMemory();
  // Subtracts rather than adds, so the sum cannot overflow; the test before it keeps the
  // difference from wrapping. With 100 visible, 60 asked and 50 besides, 50 exceeds the 40 left
  // and the request is refused.
  if (bytes && *bytes <= visible && besides <= visible - *bytes) return;
  const std::string amount = bytes ? std::string(what) + " " + std::to_string(*bytes >> 20) + " MiB"
                                   : std::string("more than 2^64 bytes");
  memoryError(std::to_string(designs) + " designs as columns take " + amount + ", more than the " +
              std::to_string(visible >> 20) +
              " MiB this process can have; sweep_to_csv writes them to a file instead");
}

// A bytearray of `bytes` bytes, filled later without the GIL.
py::bytearray buffer(std::size_t bytes) {
  // Given no source, Python leaves the bytes uninitialised, so every cell must be written before
  // the array is handed out.
  PyObject* made = PyByteArray_FromStringAndSize(nullptr, Py_ssize_t(bytes));
  if (made == nullptr) throw py::error_already_set();  // Python's MemoryError
  return py::reinterpret_steal<py::bytearray>(made);
}

// The pointer holds while the bytearray lives and is not resized.
char* bytesOf(py::bytearray& array) { return PyByteArray_AsString(array.ptr()); }

// The code points of UTF-8 text.
std::u32string decoded(std::string_view text) {
  std::u32string out;
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    // The lead byte tells the length, and the mask keeps its payload bits. For "é", C3 A9, the
    // length is 2, C3 & 1F is 3, and 3 << 6 | 29 gives E9.
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    // The bound on the size stops a sequence cut off at the end of the text from reading past it.
    for (int k = 1; k < length && i + std::size_t(k) < text.size(); ++k) {
      c = (c << 6) | (static_cast<unsigned char>(text[i + std::size_t(k)]) & 0x3F);
    }
    out.push_back(c);
    i += std::size_t(length);
  }
  return out;
}

// A text column kept small until the end: the few texts a column of names
// takes each once with a byte per design, the others one after another.
class TextColumn {
 public:
  explicit TextColumn(bool few) : few_(few) {}

  // One call per design, in row order, since a text's position is its design. With `few`, at most
  // 256 different texts fit, as the code is a single byte; otherwise a text must hold no NUL,
  // which ends it in the pool.
  void add(std::string_view text) {
    if (!few_) {
      pool_.append(text);
      pool_.push_back('\0');
      return;
    }
    // The next free code is the number of names so far, and is used just when the text is new:
    // "a", "b", "a" are stored as 0, 1, 0.
    auto [at, added] = codes_.try_emplace(std::string(text), std::uint8_t(names_.size()));
    if (added) names_.emplace_back(text);
    designs_.push_back(at->second);
  }

  // (UCS-4 bytes, width), as wide as the longest text and at least 1.
  py::tuple done(std::size_t count) {
    // `count` must equal the number of add calls, and one call is all a pooled column allows,
    // since the pool is emptied at the end. Only one of the two loops below finds anything,
    // depending on `few_`.
    std::vector<std::u32string> names;
    for (const std::string& name : names_) names.push_back(decoded(name));
    std::size_t width = 1;
    for (const std::u32string& name : names) width = std::max(width, name.size());
    for (std::size_t at = 0; at < pool_.size(); at = pool_.find('\0', at) + 1) {
      width = std::max(width, decoded(pool_.c_str() + at).size());
    }
    const std::optional<std::uint64_t> bytes = product(count, width * 4);
    // Throws for an overflowed product too, so the dereference below has a value.
    checkFits(bytes, count, "with their texts");
    py::bytearray array = buffer(*bytes);
    char32_t* cells = reinterpret_cast<char32_t*>(bytesOf(array));
    // Shorter texts stay padded with NULs, which NumPy strips from the end of a fixed-width
    // string.
    std::memset(cells, 0, count * width * 4);
    std::size_t at = 0;
    for (std::size_t design = 0; design < count; ++design) {
      std::u32string text;
      if (few_) {
        text = names[designs_[design]];
      } else {
        text = decoded(pool_.c_str() + at);
        at = pool_.find('\0', at) + 1;
      }
      std::memcpy(cells + design * width, text.data(), text.size() * 4);
    }
    // Gives up the compact copy before the next column asks for its buffer.
    pool_.clear();
    pool_.shrink_to_fit();
    return py::make_tuple(array, width);
  }

 private:
  bool few_;
  std::vector<std::string> names_;
  std::map<std::string, std::uint8_t> codes_;
  std::vector<std::uint8_t> designs_;
  std::string pool_;
};

}  // namespace

py::dict sweepColumns(const DesignList& designs, unsigned threads, PowerModel model) {
  const std::uint64_t count = designs.size();
  std::vector<const DesignValue*> written;
  // The least a design takes here: its numbers, its fault and buildable
  // cells, a byte of each few-valued text and a character of each text array.
  std::uint64_t perDesign = 4 + 4 + 4 + 1 + 9 * (1 + 4) + 1 + 4;
  // The sum starts at 63 bytes: 13 for faults and buildable, 45 for the nine columns of few texts,
  // 5 for the reason with its NUL. One single-precision value makes it 67.
  for (const DesignValue& value : designValues()) {
    if (!writtenFor(value, model)) continue;
    written.push_back(&value);
    perDesign += value.singlePrecision ? 4 : 8;
  }
  // Threads are counted as at least 1 and at most the available cores, so a huge request does not
  // inflate the estimate.
  checkFits(product(count, perDesign), count, "at least",
            threadsOverhead(std::clamp(threads, 1u, availableCores())));
  // `values` owns the arrays and `cells` points into them, both indexed like `written`. Growing
  // the vector moves the references, not the arrays, so the pointers stay good.
  std::vector<py::bytearray> values;
  std::vector<char*> cells;
  for (const DesignValue* value : written) {
    values.push_back(buffer(count * (value->singlePrecision ? 4 : 8)));
    cells.push_back(bytesOf(values.back()));
  }
  // Made for every model, as the callback fills them without asking which one runs; the dict below
  // takes just those that apply.
  py::bytearray faults = buffer(count * 4), faultsc = buffer(count * 4),
                faultsh = buffer(count * 4), buildable = buffer(count);
  char* faultCells = bytesOf(faults);
  char* faultcCells = bytesOf(faultsc);
  char* faulthCells = bytesOf(faultsh);
  char* buildableCells = bytesOf(buildable);
  TextColumn verdict(true), stoppedAt(true), reason(false), regime(true);
  TextColumn verdictc(true), regimec(true), modelName(true), whyNotBuildable(true);
  TextColumn verdicth(true), regimeh(true);

  std::size_t design = 0;
  DesignRunCallbacks callbacks;
  // Runs without the GIL, so it touches plain memory and no Python object. It shares `design` and
  // the text columns without a lock, and so relies on being called for one result at a time, in
  // the order of the designs.
  callbacks.result = [&](const DesignResult& result) {
    std::size_t column = 0;
    for (const DesignValue* writtenValue : written) {
      const DesignValue& value = *writtenValue;
      const double number =
          value.reached(result) ? value.read(result) : std::numeric_limits<double>::quiet_NaN();
      if (value.singlePrecision) {
        const float single = float(number);  // exact: the value is stored as a float
        std::memcpy(cells[column] + design * 4, &single, 4);
      } else {
        std::memcpy(cells[column] + design * 8, &number, 8);
      }
      ++column;
    }
    const DesignWords words = designWords(result);
    const std::int32_t fault = words.fault.value_or(0);
    std::memcpy(faultCells + design * 4, &fault, 4);
    verdict.add(words.verdict);
    stoppedAt.add(words.stoppedAt);
    reason.add(words.reason);
    regime.add(words.regime);
    const std::int32_t faultc = words.faultc.value_or(0);
    std::memcpy(faultcCells + design * 4, &faultc, 4);
    verdictc.add(words.verdictc);
    regimec.add(words.regimec);
    modelName.add(words.model);
    buildableCells[design] = words.buildable ? 1 : 0;
    whyNotBuildable.add(words.whyNotBuildable);
    const std::int32_t faulth = words.faulth.value_or(0);
    std::memcpy(faulthCells + design * 4, &faulth, 4);
    verdicth.add(words.verdicth);
    regimeh.add(words.regimeh);
    // Last, because every write above uses it as the row; it is also the count of finished designs
    // that the memory error tells.
    ++design;
  };
  callbacks.progress = [](std::uint64_t) { throwIfInterrupted(); };
  try {
    // A bad_alloc passing through here takes the GIL back as it unwinds, so the handler may raise
    // a Python exception.
    withoutGil([&] { runDesigns(designs, threads, callbacks, model); });
  } catch (const std::bad_alloc&) {
    // The texts, whose length no estimate knows, outgrew what was left.
    memoryError(std::to_string(count) + " designs as columns: memory ran out after " +
                std::to_string(design) + " of them; sweep_to_csv writes them to a file instead");
  }

  // In the order of a design's dict: the inputs, the computed values, the words.
  py::dict columns;
  // Two passes over the same columns, as `written` keeps the order of designValues, which need not
  // put the inputs first.
  for (const bool given : {true, false}) {
    for (std::size_t column = 0; column < written.size(); ++column) {
      const DesignValue& value = *written[column];
      if (value.given != given) continue;
      columns[py::str(std::string(value.key))] =
          py::make_tuple(values[column], value.singlePrecision ? "f" : "d");
    }
  }
  // From here on each text column needs its full width, so MemoryError can still come after the
  // run has succeeded.
  columns["model"] = modelName.done(count);
  columns["verdict"] = verdict.done(count);
  columns["stoppedAt"] = stoppedAt.done(count);
  columns["reason"] = reason.done(count);
  columns["regime"] = regime.done(count);
  columns["fault"] = py::make_tuple(faults, "i");
  if (runsConverged(model)) {
    columns["verdictc"] = verdictc.done(count);
    columns["regimec"] = regimec.done(count);
    columns["faultc"] = py::make_tuple(faultsc, "i");
  }
  if (runsPhysical(model)) {
    columns["verdicth"] = verdicth.done(count);
    columns["regimeh"] = regimeh.done(count);
    columns["faulth"] = py::make_tuple(faultsh, "i");
  }
  columns["buildable"] = py::make_tuple(buildable, "?");
  columns["whyNotBuildable"] = whyNotBuildable.done(count);
  return columns;
}

}  // namespace hene::python
