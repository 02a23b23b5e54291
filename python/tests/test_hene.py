"""The Python module against the command line: the same numbers bit for bit
(designs, sweeps, optimisations, tolerance studies), the same messages, the
JSON against its schema, the designs computed without the GIL, and the example."""

import csv
import io
import json
import os
import re
import signal
import struct
import subprocess
import sys
import tempfile
import threading
import time
import unittest

import hene


def python_words(message):
    """A command line's message with each option named as Python's keyword."""
    return re.sub(r"(?:option )?--([A-Za-z][\w-]*)",
                  lambda m: m.group(1).replace("-", "_") + "=", message)

HENE = os.environ["HENE_BINARY"]
SOURCE = os.environ["HENE_SOURCE_DIR"]

# (D, R1, R2, L, Lr, G): accepted multimode and single-mode, and a stop at
# every stage, a fault among them.
DESIGNS = [
    ("0.2", "2", "5", "40", "50", "1"),
    ("0.05", "0.2", "0.3", "10", "10", "1"),
    ("-1", "1", "1", "1", "1", "1"),
    ("0.2", "1", "5", "100", "120", "1"),
    ("0.03", "0.2", "0.3", "10", "40", "1"),
    ("0.2", "0.5", "1", "40", "50", "1"),
    ("0.04", "0.2", "1", "10", "10", "1"),
    ("0.04", "0.2", "0.3", "10", "10", "1"),
    ("0.2", "2", "5", "40", "50", "-200"),
    ("0.2", "0", "1", "1", "1", "1"),
    ("0.2", "1", "0", "1", "1", "1"),
    ("0.2", "1.6", "0.905", "200.4", "250.5", "1"),
]
NAMES = ("D", "R1", "R2", "L", "Lr", "G")


def run_hene(*arguments, status=0):
    done = subprocess.run([HENE, *arguments], capture_output=True, text=True)
    if done.returncode != status:
        raise AssertionError(f"hene {' '.join(arguments)}: status {done.returncode}\n{done.stderr}")
    return done


def sweep_table(*arguments):
    return list(csv.DictReader(io.StringIO(run_hene("sweep", *arguments).stdout)))


def options(design):
    return [item for name, value in zip(NAMES, design) for item in (f"--{name}", value)]


def single(value):
    return struct.pack("<f", value)


class CsvComparison(unittest.TestCase):
    def assert_same_as_csv(self, result, row):
        """Every cell of the CSV row: empty where the result has None, else the
        same single-precision value (a double: the same double; an input: the
        decimal of the cell)."""
        for column, cell in row.items():
            value = result[column]
            if column in ("verdict", "regime", "verdictc", "regimec", "verdicth", "regimeh", "model", "stoppedAt",
                          "reason", "whyNotBuildable"):
                self.assertEqual(value or "", cell, column)
            elif column in ("fault", "faultc"):
                self.assertEqual("" if value is None else str(value), cell, column)
            elif column == "buildable":
                expected = "true" if value else f"false ({result['whyNotBuildable']})"
                self.assertEqual(expected, cell, column)
            elif cell == "":
                self.assertIsNone(value, column)
            elif column in NAMES or struct.unpack("<f", single(value))[0] != value:
                self.assertEqual(value, float(cell), column)
            else:
                self.assertEqual(struct.unpack("<f", single(value))[0], value, column)
                self.assertEqual(single(value), single(float(cell)), f"{column}: {value} {cell}")


class SameAsTheCommandLine(CsvComparison):
    def test_a_design_gives_the_numbers_of_the_sweep(self):
        for design in DESIGNS:
            with self.subTest(design=design):
                (row,) = sweep_table(*options(design))
                # Texts as on the command line, and numbers that str() writes so.
                from_texts = hene.design(**dict(zip(NAMES, design)))
                self.assert_same_as_csv(from_texts, row)
                numbers = {name: float(text) for name, text in zip(NAMES, design)}
                self.assertEqual(hene.design(**numbers), from_texts)
                self.assert_same_as_json(from_texts, json.loads(
                    run_hene("design", "--format", "json", *options(design)).stdout))

    def assert_same_as_json(self, result, document):
        values = {**document["inputs"], **document["values"]}
        self.assertEqual(list(values), list(hene.keys))
        for key, member in values.items():
            if member is None:
                self.assertIsNone(result[key], key)
                continue
            self.assertEqual(member["unit"], hene.units[key])
            if key == "Fk":
                self.assertEqual(result[key], member["value"])
            else:
                self.assertEqual(single(result[key]), single(member["value"]), key)
        for key in ("verdict", "stoppedAt", "reason", "regime", "fault", "buildable",
                    "whyNotBuildable"):
            self.assertEqual(result[key], document[key], key)

    def test_a_sweep_gives_the_table_of_the_sweep_whatever_the_threads(self):
        grid = dict(D="0.1,0.2", R1="0.5:2:0.5", R2="5", L="40", Lr="20:300:20", G="0,1")
        table = sweep_table(*[item for k, v in grid.items() for item in (f"--{k}", v)])
        one = hene.sweep(**grid, jobs=1)
        self.assertEqual(len(one), len(table))
        for result, row in zip(one, table):
            self.assert_same_as_csv(result, row)
        self.assertEqual(hene.sweep(**grid, jobs=7), one)
        # Numbers and sequences for the values: the same designs.
        same = hene.sweep(D=[0.1, 0.2], R1="0.5:2:0.5", R2=5, L=40, Lr=range(20, 301, 20),
                          G=(0, "1"), jobs=3)
        self.assertEqual(same, one)

    def test_a_list_of_designs_runs_each_as_one_design(self):
        designs = [dict(zip(NAMES, design)) for design in DESIGNS]
        self.assertEqual(hene.sweep(designs, jobs=4), [hene.design(**d) for d in designs])

    def test_columns(self):
        grid = dict(D="0.02,0.2", R1=2, R2=5, L=100, Lr="150:250:25", G="-200,1")
        rows = hene.sweep(**grid)
        table = hene.sweep(**grid, columns=True)
        import numpy
        self.assertEqual(table["P"].dtype, numpy.float32)
        self.assertEqual(table["Fk"].dtype, numpy.float64)
        self.assertEqual(table["fault"].dtype, numpy.int32)
        # The texts as wide as their widest, as NumPy makes an array of the strings.
        for key in ("verdict", "stoppedAt", "reason", "regime"):
            self.assertEqual(table[key].dtype,
                             numpy.array([r[key] or "" for r in rows], dtype=str).dtype, key)
        for i, row in enumerate(rows):
            for key in hene.keys:
                if row[key] is None:
                    self.assertTrue(numpy.isnan(table[key][i]), key)
                elif key in NAMES:  # the stored value of the decimal the row gives
                    self.assertEqual(table[key][i], numpy.float32(row[key]), key)
                else:
                    self.assertEqual(float(table[key][i]), row[key], key)
            for key in ("verdict", "stoppedAt", "reason", "regime"):
                self.assertEqual(table[key][i], row[key] or "", key)
            self.assertEqual(table["fault"][i], row["fault"] or 0)
        self.assertIn("unstable", list(table["verdict"]))
        self.assertIn("negative cavity loss", list(table["verdict"]))

    def test_columns_without_numpy_are_lists(self):
        script = ("import sys; sys.modules['numpy'] = None; import hene, json; "
                  "grid = dict(D='0.02,0.2', R1=2, R2=5, L=100, Lr='150:250:25', G='-200,1'); "
                  "rows = hene.sweep(**grid); table = hene.sweep(**grid, columns=True); "
                  "f = lambda v: struct.pack('<f', v); import struct; "
                  "print(json.dumps({k: (list(map(f, table[k])) == [f(r[k]) for r in rows] "
                  "if k in hene.keys[:6] else table[k] == [r[k] for r in rows]) "
                  "for k in table}))")
        done = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True)
        self.assertEqual(done.returncode, 0, done.stderr)
        same = json.loads(done.stdout)
        self.assertEqual(set(same), set(hene.design(D=0.2, R1=2, R2=5, L=100, Lr=150, G=1)))
        self.assertEqual([k for k, v in same.items() if not v], [])

    def test_a_list_of_dicts_that_memory_cannot_hold_is_refused_at_once(self):
        with self.assertRaisesRegex(MemoryError, "^100000000 designs as dicts take some .* "
                                                 "MiB this process can have; columns=True"):
            hene.sweep(D=0.2, R1=2, R2=5, L=100, Lr="1:100000000:1", G=1, force=True)

    @unittest.skipIf("asan" in os.environ.get("LD_PRELOAD", ""),
                     "under AddressSanitizer the resident memory is no measure")
    def test_columns_take_little_beyond_their_arrays(self):
        # In a process of its own: the peak of resident memory, 100000 designs
        # (most rejected, with their reasons), against the arrays' bytes.
        script = ("import resource, hene; "
                  "peak = lambda: resource.getrusage(resource.RUSAGE_SELF).ru_maxrss * 1024; "
                  "before = peak(); "
                  "t = hene.sweep(D=0.2, R1='0.5:5:0.5', R2='2,5', L=100, Lr='20:519.9:0.1', "
                  "G=1, columns=True); "
                  "print((peak() - before - sum(v.nbytes for v in t.values())) / len(t['P']))")
        done = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertLess(float(done.stdout), 200)  # a dict a design took 4200

    def test_units_are_those_of_the_json(self):
        self.assertEqual(hene.units["Kmax"], "1/cm")
        self.assertEqual(hene.units["P"], "mW")
        self.assertEqual(hene.keys[:6], NAMES)
        self.assertEqual(len(hene.keys), 36)
        self.assertEqual(hene.schema_version, 5)
        self.assertEqual(len(hene.physical_keys), 23)
        self.assertTrue(all(key.endswith("h") for key in hene.physical_keys))
        self.assertEqual(hene.__version__, run_hene("--version").stdout.split()[-1])


def schema_errors(document, schema, root, where="$"):
    """The places where document breaks the JSON Schema: the few keywords
    doc/json-schema.json uses (type, const, enum, required, properties,
    additionalProperties, anyOf, $ref)."""
    if "$ref" in schema:
        schema = root["$defs"][schema["$ref"].removeprefix("#/$defs/")]
    if "anyOf" in schema:
        if all(schema_errors(document, s, root, where) for s in schema["anyOf"]):
            return [f"{where}: none of anyOf"]
        return []
    kinds = {"object": dict, "string": str, "null": type(None), "integer": int,
             "number": (int, float), "boolean": bool}
    if "type" in schema:
        wanted = schema["type"] if isinstance(schema["type"], list) else [schema["type"]]
        if not any(isinstance(document, kinds[w]) and (w == "boolean") == isinstance(document, bool)
                   for w in wanted):
            return [f"{where}: not {wanted}"]
    if "const" in schema and document != schema["const"]:
        return [f"{where}: not {schema['const']!r}"]
    if "enum" in schema and document not in schema["enum"]:
        return [f"{where}: {document!r} not in the enum"]
    errors = []
    if isinstance(document, dict):
        errors += [f"{where}: no {k}" for k in schema.get("required", []) if k not in document]
        properties = schema.get("properties", {})
        if schema.get("additionalProperties") is False:
            errors += [f"{where}: extra {k}" for k in document if k not in properties]
        for key, sub in properties.items():
            if key in document:
                errors += schema_errors(document[key], sub, root, f"{where}.{key}")
    return errors


class Schema(unittest.TestCase):
    def test_the_json_of_every_kind_of_design_meets_the_schema(self):
        with open(os.path.join(SOURCE, "doc", "json-schema.json")) as file:
            schema = json.load(file)
        documents = [json.loads(run_hene("design", "--format", "json", *options(d)).stdout)
                     for d in DESIGNS]
        lines = run_hene("sweep", "--format", "jsonl", "--D", "0.05:0.2:0.05", "--R1", "0.3,2",
                         "--R2", "0.5,5", "--L", "10,40", "--Lr", "10:200:30", "--G", "-200,1")
        documents += [json.loads(line) for line in lines.stdout.splitlines()]
        for model in ("converged", "both", "physical", "all"):
            lines = run_hene("sweep", "--format", "jsonl", "--D", "0.05,0.2", "--R1", "0.3,2",
                             "--R2", "5", "--L", "10,40", "--Lr", "10:200:60", "--G", "-200,1",
                             "--model", model)
            documents += [json.loads(line) for line in lines.stdout.splitlines()]
        verdicts = set()
        for document in documents:
            self.assertEqual(schema_errors(document, schema, schema), [], document)
            verdicts.add(document["verdict"])
        self.assertGreaterEqual(len(verdicts), 10)
        # The schema's units are the program's.
        for part in ("inputs", "values"):
            for key, member in schema["properties"][part]["properties"].items():
                reference = member.get("$ref") or member["anyOf"][1]["$ref"]
                unit = schema["$defs"][reference.removeprefix("#/$defs/")]
                self.assertEqual(unit["properties"]["unit"]["const"], hene.units[key], key)
        # And the validator is no pushover.
        broken = json.loads(json.dumps(documents[0]))
        broken["values"]["P"]["unit"] = "W"
        del broken["fault"]
        self.assertEqual(len(schema_errors(broken, schema, schema)), 2)


class Studies(CsvComparison):
    """hene.optimize and hene.tolerance against hene optimize and hene tolerance."""

    def assert_judged_as_csv(self, evaluation, row):
        """The search's own cells of a row (popped from it) against the fields."""
        self.assertEqual(row.pop("feasible"), "true" if evaluation["feasible"] else "false")
        self.assertEqual(row.pop("failing"), evaluation["failing"] or "")
        self.assertEqual(float(row.pop("clearance")), evaluation["clearance"])
        for key in ("margin", "P05", "yield"):
            cell = row.pop(key)
            self.assertEqual(None if cell == "" else float(cell), evaluation[key], key)

    def test_optimize_finds_the_commands_design_and_trace(self):
        box = ["--D", "0.2", "--R1", "0.5:5", "--R2", "5", "--L", "100", "--Lr", "20:300",
               "--G", "1", "--max-evals", "150", "--seed", "3", "--max-modes", "5"]
        with tempfile.TemporaryDirectory() as directory:
            trace_file = os.path.join(directory, "trace.csv")
            done = run_hene("optimize", *box, "--jobs", "2", "--trace", trace_file)
            with open(trace_file) as file:
                trace = list(csv.DictReader(file))
        (row,) = csv.DictReader(io.StringIO(done.stdout))
        result = hene.optimize(D=0.2, R1=(0.5, 5), R2=5, L=100, Lr="20:300", G=1, max_evals=150,
                               seed=3, max_modes=5, jobs=3, trace=True)
        self.assertTrue(result["found"])
        self.assertEqual(result["evaluations"], int(row.pop("evaluations")))
        row.pop("seed")
        self.assertEqual(row.pop("agreement"),
                         f"{result['agreeing']}/{result['localSearches']}")
        self.assertEqual(row.pop("stop"), result["stop"])
        self.assertEqual(result["stop"], "budget", "150 evaluations leave no room for two rounds")
        self.assert_judged_as_csv(result["best"], row)
        self.assert_same_as_csv(result["best"], row)
        self.assertLessEqual(result["best"]["Nh"], 5)  # the model it ranks by
        self.assertEqual(len(result["trace"]), len(trace))
        for evaluation, line in zip(result["trace"], trace):
            self.assertEqual(evaluation["evaluation"], int(line.pop("evaluation")))
            line.pop("seed")
            self.assert_judged_as_csv(evaluation, line)
            self.assert_same_as_csv(evaluation, line)

    def test_tolerance_draws_the_commands_samples(self):
        design = ["--D", "0.2", "--R1", "2", "--R2", "5", "--L", "40", "--Lr", "50", "--G", "1"]
        with tempfile.TemporaryDirectory() as directory:
            samples_file = os.path.join(directory, "samples.csv")
            done = run_hene("tolerance", *design, "--tol-Lr", "1", "--tol-R1", "2%",
                            "--samples", "40", "--normal", "--seed", "7", "--out", samples_file)
            with open(samples_file) as file:
                rows = list(csv.DictReader(file))
        study = hene.tolerance(D=0.2, R1=2, R2=5, L=40, Lr=50, G=1, tol_Lr=1, tol_R1="2%",
                               samples=40, normal=True, seed=7, jobs=3, keep_samples=True)
        self.assertEqual(study["samples"], 40)
        self.assertEqual(len(study["sampleResults"]), len(rows))
        for k, (sample, row) in enumerate(zip(study["sampleResults"], rows)):
            row.pop("sample")
            row.pop("seed")
            self.assertEqual(float(row.pop("clearance")), study["clearances"][k])
            margin = row.pop("margin")
            self.assertEqual(None if margin == "" else float(margin), study["margins"][k])
            self.assert_same_as_csv(sample, row)
        lasing = sum(r["regimeh"] != "" for r in rows)
        self.assertEqual(study["lasing"], lasing)
        self.assertIn(f"lasing:                {lasing} of 40", done.stdout)
        # A study runs the three models, ranking by the physical one.
        self.assertEqual(study["model"], "physical")
        self.assertEqual(study["nominal"],
                         hene.design(D=0.2, R1=2, R2=5, L=40, Lr=50, G=1, model="all"))
        self.assertEqual(len(study["lasingPowers"]), lasing)
        self.assertTrue(study["sensitivity"]["Lr"]["known"])

    def test_the_new_goals_and_the_front(self):
        # On the converged model: the goals do not depend on it, and wide bores'
        # eigenmodes cost the physical model a few tenths of a second a design.
        box = dict(D=(0.1, 0.5), R1=2, R2=1000, L=30, Lr=(35, 100), G=1, jobs=2, model="converged")
        shortest = hene.optimize(**{**box, "L": (20, 60)}, minimize="L", min_power=5,
                                 max_evals=150)
        self.assertTrue(shortest["found"])
        self.assertGreaterEqual(shortest["best"]["Pc"], 5)
        robust = hene.optimize(**box, maximize="P05", tol_R1="3%", tol_Lr=0.5, samples=20,
                               max_evals=60)
        self.assertLessEqual(robust["best"]["P05"], robust["best"]["Pc"])
        self.assertEqual(robust["best"]["score"], robust["best"]["P05"])
        self.assertIsInstance(robust["binding"], list)
        front = hene.front(**box, front="Pn", front_points=3, max_evals=100)
        self.assertEqual(front["axis"], "Pn")
        kept = len(front["P"])
        self.assertEqual(front["point"], list(range(1, kept + 1)))
        self.assertEqual(kept + front["duplicates"] + front["dominated"], 3)
        self.assertTrue(all(front["found"]))
        with self.assertRaises(TypeError):
            hene.optimize(**box, maximise="P")

    def test_their_bad_input_has_the_command_lines_message(self):
        good = dict(D="0.2", R1="0.5:5", R2="5", L="100", Lr="50", G="1")
        for command, function, change in [
            ("optimize", hene.optimize, dict(maximize="x")),
            ("optimize", hene.optimize, dict(R1="5:0.5")),
            ("optimize", hene.optimize, dict(max_evals="0")),
            ("optimize", hene.optimize, dict(max_seconds="0")),
            ("tolerance", hene.tolerance, dict(R1="2", tol_G="-1")),
            ("tolerance", hene.tolerance, dict(R1="0.5:5")),
        ]:
            inputs = {**good, **change}
            with self.subTest(command=command, change=change):
                arguments = [i for k, v in inputs.items()
                             for i in ("--" + k.replace("_", "-"), v)]
                done = run_hene(command, *arguments, status=2)
                message = done.stderr.splitlines()[0].removeprefix(f"hene {command}: ")
                with self.assertRaises(ValueError) as raised:
                    function(**inputs)
                self.assertEqual(str(raised.exception), python_words(message))


class BadInput(unittest.TestCase):
    def test_the_message_of_the_command_line(self):
        cases = [  # inputs of a sweep, as given to both
            dict(D="abc", R1="1", R2="1", L="40", Lr="45", G="1"),
            dict(D="0.2", R1="1", R2="1", L="40", Lr="20:10:5", G="1"),
            dict(D="0.2", R1="1", R2="1", L="40", Lr="20:30:0", G="1"),
            dict(D="0.2", R1="1", R2="1", L="40", Lr="45", G="1e400"),
            dict(D="0.2", R1="1,,2", R2="1", L="40", Lr="45", G="1"),
        ]
        for inputs in cases:
            with self.subTest(inputs=inputs):
                done = run_hene("sweep", *[i for k, v in inputs.items() for i in (f"--{k}", v)],
                                status=2)
                message = done.stderr.splitlines()[0].removeprefix("hene sweep: ")
                with self.assertRaises(ValueError) as raised:
                    hene.sweep(**inputs)
                self.assertEqual(str(raised.exception), python_words(message))

    def test_the_message_of_a_design(self):
        good = dict(D="0.2", R1="1", R2="1", L="40", Lr="45", G="1")
        for change in (dict(G=None), dict(R2="1,2"), dict(L="4o"), dict(Lr="1e99")):
            inputs = {k: v for k, v in {**good, **change}.items() if v is not None}
            with self.subTest(inputs=inputs):
                done = run_hene("design", *[i for k, v in inputs.items() for i in (f"--{k}", v)],
                                status=2)
                message = done.stderr.splitlines()[0].removeprefix("hene design: ")
                with self.assertRaises(ValueError) as raised:
                    hene.design(**inputs)
                self.assertEqual(str(raised.exception), python_words(message))

    def test_what_python_alone_can_get_wrong(self):
        good = dict(D=0.2, R1=1, R2=1, L=40, Lr=45, G=1)
        for change, error, text in [
            (dict(D=None), ValueError, "no D=: a design needs every input"),
            (dict(R2="1,2"), ValueError, "R2=: '1,2' is a list or a range"),
            (dict(L=float("inf")), ValueError, "L=: 'inf' is not a number"),
            (dict(G=True), TypeError, "G=: a number or a text, not True"),
            (dict(Lr=[45]), TypeError, "Lr=: a number or a text, not list"),
        ]:
            with self.subTest(change=change):
                with self.assertRaises(error) as raised:
                    hene.design(**{**good, **change})
                self.assertTrue(str(raised.exception).startswith(text), str(raised.exception))
        for arguments, text in [
            (dict(jobs=0), "jobs: '0' is no number of threads (1 to 4096)"),
            (dict(Lr="1:3000000:0.0001"), "29999990001 designs: more than 10000000 run only"),
        ]:
            with self.assertRaises(ValueError) as raised:
                hene.sweep(**{**good, **arguments})
            self.assertTrue(str(raised.exception).startswith(text), str(raised.exception))
        with self.assertRaisesRegex(ValueError, "^design 2: D=: 'x' is not a number$"):
            hene.sweep([good, {**good, "D": "x"}])
        with self.assertRaisesRegex(ValueError, "^design 1: unknown input 'd'$"):
            hene.sweep([{"d": 1}])
        with self.assertRaisesRegex(ValueError, "^designs takes every input"):
            hene.sweep([good], D=0.2)


class PythonValues(unittest.TestCase):
    """Values only Python can give: dicts that lack an input, bytes, ints
    beyond any machine, floats of more digits than an answer is typed with."""

    GOOD = dict(D=0.2, R1=2, R2=5, L=30, Lr=35, G=1)

    def test_a_design_dict_without_an_input_or_of_a_wrong_type_is_named(self):
        without_g = {k: v for k, v in self.GOOD.items() if k != "G"}
        for designs, error, text in [
            ([without_g], ValueError, "design 1: no G=: a design needs every input"),
            ([self.GOOD, {}], ValueError, "design 2: no D=: a design needs every input"),
            ([self.GOOD, {**self.GOOD, "G": [1]}], TypeError,
             "design 2: G=: a number or a text, not list"),
            ([self.GOOD, {**self.GOOD, "Lr": None, "x": 1}], ValueError,
             "design 2: unknown input 'x'"),
            ([self.GOOD, 5], TypeError, "design 2: a dict of D ... G, not int"),
        ]:
            with self.subTest(designs=designs):
                with self.assertRaises(error) as raised:
                    hene.sweep(designs)
                self.assertEqual(str(raised.exception), text)

    def test_bytes_are_no_text_anywhere(self):
        box = {**self.GOOD, "R1": (0.5, 5)}
        for function, inputs in [(hene.design, self.GOOD), (hene.sweep, self.GOOD),
                                 (hene.optimize, box), (hene.tolerance, self.GOOD)]:
            for raw in (b"0.2", bytearray(b"0.2"), memoryview(b"0.2")):
                with self.subTest(function=function.__name__, raw=raw):
                    with self.assertRaisesRegex(TypeError, "^D=: a number or a text, not "):
                        function(**{**inputs, "D": raw})
        with self.assertRaisesRegex(TypeError, "^R1=: a number or a text, not bytes$"):
            hene.optimize(**{**box, "R1": b"12"})  # a sequence of two, yet no box
        with self.assertRaisesRegex(TypeError, "^max_evals=: a number or a text, not bytes$"):
            hene.optimize(**box, max_evals=b"10")
        with self.assertRaisesRegex(TypeError, "^tol_D=: a number or a text, not bytearray$"):
            hene.tolerance(**self.GOOD, tol_D=bytearray(b"1"))

    def test_jobs_beyond_any_machine_are_no_number_of_threads(self):
        for jobs in (2**63, 10**30, -2**70):
            with self.subTest(jobs=jobs):
                with self.assertRaises(ValueError) as raised:
                    hene.sweep(**self.GOOD, jobs=jobs)
                self.assertEqual(str(raised.exception),
                                 f"jobs: '{jobs}' is no number of threads (1 to 4096)")
                for function, inputs in [(hene.optimize, {**self.GOOD, "R1": (0.5, 5)}),
                                         (hene.tolerance, self.GOOD)]:
                    with self.assertRaisesRegex(ValueError, "^jobs=: "):
                        function(**inputs, jobs=jobs)

    def test_any_finite_float_is_its_repr_typed_in_full(self):
        # The repr rounded to single precision: for these, as the double itself rounds.
        for G in (0.01 / 3, 2e-5 / 3, 1e-7 / 3, 123456789.12345678, 5e-324, -1e-300, 1e-46):
            with self.subTest(G=G, repr=repr(G)):
                self.assertEqual(single(hene.design(**{**self.GOOD, "G": G})["G"]), single(G))
        gains = [i * 0.05 / 6 for i in range(10)]
        self.assertEqual(hene.sweep(**{**self.GOOD, "G": gains}),
                         [hene.design(**{**self.GOOD, "G": g}) for g in gains])
        # Beyond single precision, as on the command line.
        for G in (1e308, -3.5e38):
            with self.assertRaisesRegex(ValueError, "^G=: .* is beyond single precision$"):
                hene.design(**{**self.GOOD, "G": G})
        self.assertIn("repr", hene.__doc__)


class Interrupt(unittest.TestCase):
    def test_ctrl_c_is_seen_within_about_a_second(self):
        box = dict(D="0.1:0.5", R1="0.5:10", R2="0.5:1000", L=30, Lr="35:100", G=1)
        for name, call in [
            # On the converged model: a wide bore's eigenmodes take up to a few tenths
            # of a second a design, and the check comes between evaluations.
            ("optimize", lambda: hene.optimize(**box, max_evals=1000000, jobs=1,
                                               model="converged")),
            # A few seconds of designs on one thread, whose dicts memory holds.
            ("sweep", lambda: hene.sweep(D=0.2, R1=2, R2=5, L=40, Lr="20:300:0.001", G=1,
                                         jobs=1)),
            # Converged too: the nominal design's neighbours run before the first check,
            # and under the sanitizers their eigenmodes alone take seconds.
            ("tolerance", lambda: hene.tolerance(D=0.2, R1=2, R2=5, L=40, Lr=50, G=1,
                                                 tol_Lr=1, samples=10000000, jobs=1,
                                                 model="converged")),
        ]:
            with self.subTest(name):
                timer = threading.Timer(0.5, os.kill, (os.getpid(), signal.SIGINT))
                timer.start()
                started = time.perf_counter()
                with self.assertRaises(KeyboardInterrupt):
                    call()
                timer.join()
                # The sanitizers run the work some ten times slower.
                limit = 5.0 if "asan" in os.environ.get("LD_PRELOAD", "") else 2.0
                self.assertLess(time.perf_counter() - started, limit)


class WithoutTheGil(unittest.TestCase):
    def test_python_runs_on_while_a_sweep_computes(self):
        # A sweep long enough to tell on this machine: finer steps until it is.
        for step in ("0.25", "0.05", "0.01"):
            grid = dict(D=0.2, R1=[0.5, 1, 2, 5, 10, 20, 50, 100], R2=5, L=100,
                        Lr="20:300:" + step, G=1, jobs=1)
            worker = threading.Thread(target=hene.sweep, kwargs=grid)
            started = time.perf_counter()
            worker.start()  # may well run the sweep's call before it returns
            longest, last = 0.0, started
            while worker.is_alive():
                now = time.perf_counter()
                longest, last = max(longest, now - last), now
            elapsed = time.perf_counter() - started
            if elapsed > 0.2:
                break
        self.assertGreater(elapsed, 0.2, "the sweep is too short to tell")
        # Holding the GIL, the sweep would stop this loop for its whole length;
        # without it, only while its results become dicts, a fraction of it.
        self.assertLess(longest, elapsed / 2)


class DesignSheet(unittest.TestCase):
    def test_the_sheet_is_drawn_and_the_design_returned(self):
        with tempfile.TemporaryDirectory() as directory:
            picture = os.path.join(directory, "sheet.svg")
            d = hene.design_sheet(D=0.2, R1=2, R2=5, L=40, Lr=50, G=1, path=picture)
            self.assertEqual(d, hene.design(D=0.2, R1=2, R2=5, L=40, Lr=50, G=1))
            with open(picture, encoding="utf-8") as file:
                content = file.read()
            self.assertIn("<svg", content)
            self.assertIn("Stability diagram", content)
            with self.assertRaisesRegex(ValueError, "must end in .svg or .png"):
                hene.design_sheet(D=0.2, R1=2, R2=5, L=40, Lr=50, G=1, path="sheet.pdf")


class Example(unittest.TestCase):
    def test_the_example_draws_its_picture(self):
        with tempfile.TemporaryDirectory() as directory:
            picture = os.path.join(directory, "lr.png")
            done = subprocess.run([sys.executable, os.path.join(SOURCE, "examples", "sweep_lr.py"),
                                   picture], capture_output=True, text=True)
            self.assertEqual(done.returncode, 0, done.stderr)
            self.assertIn("57 lengths", done.stdout)
            with open(picture, "rb") as file:
                content = file.read()
            self.assertTrue(content.startswith(b"\x89PNG\r\n\x1a\n"))
            self.assertGreater(len(content), 10000)


if __name__ == "__main__":
    unittest.main()
