"""What a Python user expects of the module: every form of a result with the
same fields, the beam in the record, inputs as they were given, pandas both
ways, signatures, native exceptions with the keyword named, and memory
refused before any work."""

import csv
import errno
import inspect
import io
import json
import math
import os
import pathlib
import pydoc
import re
import subprocess
import sys
import tempfile
import unittest

import numpy
import pandas

import hene

HENE = os.environ["HENE_BINARY"]
NAMES = ("D", "R1", "R2", "L", "Lr", "G")
# Accepted multimode, unstable, too long a tube for its resonator, a fault.
GRID = dict(D="0.2,0", R1="2,0.5", R2=5, L="40,60", Lr=50, G="1,-200")


def hene_lines(*arguments):
    done = subprocess.run([HENE, *arguments], capture_output=True, text=True, check=True)
    return done.stdout


def options(inputs):
    return [item for name in NAMES for item in (f"--{name}", str(inputs[name]))]


class EveryFormHasTheSameFields(unittest.TestCase):
    def test_rows_columns_csv_and_json_name_the_same_fields(self):
        for model in ("dialogue", "both"):
            with self.subTest(model=model):
                rows = hene.sweep(**GRID, model=model)
                columns = hene.sweep(**GRID, model=model, columns=True)
                arguments = [item for k, v in GRID.items() for item in (f"--{k}", str(v))]
                table = list(csv.DictReader(io.StringIO(
                    hene_lines("sweep", *arguments, "--model", model))))
                documents = [json.loads(line) for line in hene_lines(
                    "sweep", *arguments, "--model", model, "--format", "jsonl").splitlines()]
                with tempfile.TemporaryDirectory() as directory:
                    path = os.path.join(directory, "t.csv")
                    hene.sweep_to_csv(path, **GRID, model=model)
                    with open(path, newline="") as file:
                        written = list(csv.DictReader(file))
                fields = set(rows[0])
                self.assertEqual(list(columns), list(rows[0]))  # in the same order too
                self.assertEqual(set(table[0]), fields)
                self.assertEqual(set(written[0]), fields)
                envelope = {"program", "version", "schemaVersion", "inputs", "values"}
                for document in documents:
                    flat = {*document["inputs"], *document["values"], *document} - envelope
                    self.assertEqual(flat, fields)
                self.assertEqual(len(table), len(rows))
                for row, line, document in zip(rows, table, documents):
                    for key in ("model", "verdict", "stoppedAt", "reason", "regime",
                                "whyNotBuildable"):
                        self.assertEqual(line[key], row[key] or "", key)
                        self.assertEqual(document[key], row[key], key)
                self.assertIn(",", "".join(r["reason"] or "" for r in rows))  # quoted cells
                self.assertEqual(list(columns["buildable"]), [r["buildable"] for r in rows])
                self.assertEqual(list(columns["whyNotBuildable"]),
                                 [r["whyNotBuildable"] or "" for r in rows])
                self.assertEqual(set(columns["model"]), {model})

    def test_a_table_with_quoted_reasons_reads_back_as_its_designs(self):
        arguments = [item for k, v in GRID.items() for item in (f"--{k}", str(v))]
        with tempfile.TemporaryDirectory() as directory:
            path = os.path.join(directory, "t.csv")
            with open(path, "w") as file:
                file.write(hene_lines("sweep", *arguments))
            again = hene_lines("sweep", "--designs", path)
        self.assertEqual(again, hene_lines("sweep", *arguments))


class TheBeamInTheRecord(unittest.TestCase):
    def test_the_texts_beam_values_are_the_records(self):
        inputs = dict(D=0.2, R1=2, R2=5, L=40, Lr=50, G=1)
        text = hene_lines("design", *options(inputs), "--exact")
        shown = dict(re.findall(r"^\s+(?:computed\s+)?(w0|zR|wRear|wOut)\s+(\S+)\s", text, re.M))
        self.assertEqual(set(shown), {"w0", "zR", "wRear", "wOut"})
        record = hene.design(**inputs)
        document = json.loads(hene_lines("design", *options(inputs), "--format", "json"))
        (line,) = csv.DictReader(io.StringIO(hene_lines("design", *options(inputs),
                                                        "--format", "csv")))
        for key, figure in shown.items():
            self.assertEqual(record[key], float(figure), key)
            self.assertEqual(document["values"][key], {"value": float(figure), "unit":
                                                       hene.units[key]}, key)
            self.assertEqual(float(line[key]), float(figure), key)
        self.assertEqual(hene.units["w0"], "µm")
        self.assertEqual(document["schemaVersion"], 5)
        # A Gaussian beam: its radius at each mirror from the waist and the
        # Rayleigh range, against the diameters the resonator stage stored.
        for radius, z in (("wRear", record["z1"]), ("wOut", record["Lr"] - record["z1"])):
            expected = record["w0"] * math.sqrt(1 + (z / record["zR"]) ** 2)
            self.assertAlmostEqual(record[radius] / expected, 1, delta=1e-5)
        self.assertAlmostEqual(record["w0"] ** 2 * 1e-8, record["w0sq"], delta=1e-12)

    def test_no_beam_where_the_design_stopped_before_it(self):
        record = hene.design(D=0.2, R1=1, R2=5, L=100, Lr=120, G=1)  # unstable
        self.assertEqual([record[k] for k in ("w0", "zR", "wRear", "wOut")], [None] * 4)


class InputsEchoAsGiven(unittest.TestCase):
    def test_the_decimals_given_and_the_stored_floats(self):
        rows = hene.sweep(D="0.1:0.3:0.1", R1=2, R2=5, L=40, Lr=50, G=[1, 0.7])
        self.assertEqual([r["D"] for r in rows], [0.1, 0.1, 0.2, 0.2, 0.3, 0.3])
        self.assertEqual([r["G"] for r in rows], [1, 0.7] * 3)
        self.assertEqual(hene.design(D="2mm", R1=2, R2=5, L=40, Lr=50, G=1)["D"], 0.2)
        columns = hene.sweep(D="0.1:0.3:0.1", R1=2, R2=5, L=40, Lr=50, G=[1, 0.7], columns=True)
        self.assertEqual(columns["D"].dtype, numpy.float32)
        self.assertEqual(columns["D"][2].item(), 0.20000000298023224)
        self.assertEqual(hene.sweep(rows), rows)  # the rows give their designs again


class Pandas(unittest.TestCase):
    def test_a_frame_is_the_rows_with_the_units(self):
        rows = hene.sweep(**GRID, model="both")
        frame = hene.sweep(**GRID, model="both", frame=True)
        self.assertIsInstance(frame, pandas.DataFrame)
        self.assertEqual(list(frame.columns), list(hene.sweep(**GRID, model="both",
                                                              columns=True)))
        expected = pandas.DataFrame.from_records(rows)
        def plain(values):  # None for each way of having no value
            return [None if v is None or v is pandas.NA or v != v else v for v in values]

        for key in frame.columns:
            self.assertEqual(plain(frame[key].tolist()), plain(expected[key].tolist()), key)
        self.assertEqual(frame.attrs["units"]["P"], "mW")
        self.assertEqual(frame.attrs["units"]["w0"], "µm")
        self.assertNotIn("verdict", frame.attrs["units"])
        self.assertEqual(len(frame[frame.D == 0.2]), 8)

    def test_a_sweep_takes_a_frame_columns_or_the_rows_of_a_result(self):
        rows = hene.sweep(**GRID)
        frame = hene.sweep(**GRID, frame=True)
        self.assertEqual(hene.sweep(frame), rows)
        self.assertEqual(hene.sweep(hene.sweep(**GRID, columns=True)), rows)
        self.assertEqual(hene.sweep({name: [r[name] for r in rows] for name in NAMES}), rows)
        self.assertEqual(hene.sweep(frame[list(NAMES)].iloc[::-1]), rows[::-1])
        for designs, text in [
            (pandas.DataFrame({"D": [0.2], "R": [1]}), "^designs: unknown column 'R'"),
            ({"D": [0.2]}, "^designs: no column R1$"),
            ({**{n: [1] for n in NAMES}, "G": [1, 2]}, "not all as long"),
            ([{"D": 0.2, "P": 3}], "^design 1: unknown input 'P'$"),
        ]:
            with self.subTest(text=text):
                with self.assertRaisesRegex(ValueError, text):
                    hene.sweep(designs)

    def test_the_studies_trace_and_samples_as_frames(self):
        result = hene.optimize(D=0.2, R1=(0.5, 5), R2=5, L=40, Lr=(45, 100), G=1, max_evals=30,
                               trace=True, frame=True, jobs=2)
        trace = result["trace"]
        self.assertIsInstance(trace, pandas.DataFrame)
        self.assertEqual(len(trace), result["evaluations"])
        self.assertEqual(trace.attrs["units"]["Lr"], "cm")
        self.assertIn("score", trace.columns)
        study = hene.tolerance(D=0.2, R1=2, R2=5, L=40, Lr=50, G=1, tol_Lr=1, samples=20,
                               keep_samples=True, frame=True)
        self.assertEqual(len(study["sampleResults"]), 20)
        self.assertEqual(study["sampleResults"].attrs["units"]["Pc"], "mW")
        with self.assertRaisesRegex(ValueError, "trace=True"):
            hene.optimize(D=0.2, R1=(0.5, 5), R2=5, L=40, Lr=50, G=1, frame=True)

    def test_the_readme_example_runs(self):
        with open(os.path.join(os.environ["HENE_SOURCE_DIR"], "README.md")) as file:
            readme = file.read()
        blocks = re.findall(r"```python\n(.*?)```", readme, re.S)
        (example,) = [block for block in blocks if "frame=True" in block]
        done = subprocess.run([sys.executable, "-c", example], capture_output=True, text=True)
        self.assertEqual(done.returncode, 0, done.stderr)


class Signatures(unittest.TestCase):
    def test_every_keyword_shows(self):
        wanted = {
            hene.design: NAMES + ("model",),
            hene.design_sheet: NAMES + ("path", "model"),
            hene.sweep: ("designs",) + NAMES + ("jobs", "force", "columns", "frame", "client",
                                                "chunk", "wait", "model"),
            hene.optimize: NAMES + ("maximize", "minimize", "max_evals", "tol_Lr", "samples",
                                    "normal", "trace", "frame", "seed", "jobs", "model"),
            hene.front: NAMES + ("front", "front_points", "max_evals", "jobs"),
            hene.tolerance: NAMES + ("tol_D", "tol_G", "samples", "seed", "normal",
                                     "keep_samples", "frame", "client", "chunk", "wait"),
        }
        for function, names in wanted.items():
            with self.subTest(function=function.__name__):
                parameters = inspect.signature(function).parameters
                self.assertEqual([n for n in names if n not in parameters], [])
                self.assertNotIn(inspect.Parameter.VAR_KEYWORD,
                                 [p.kind for p in parameters.values()])
                shown = pydoc.render_doc(function)
                self.assertEqual([n for n in names if f"{n}=" not in shown], [])


class WrongTypes(unittest.TestCase):
    GOOD = dict(D=0.2, R1=2, R2=5, L=40, Lr=50, G=1)

    def test_a_type_error_names_the_keyword_and_the_type_wanted(self):
        box = {**self.GOOD, "R1": (0.5, 5)}
        for call, text in [
            (lambda: hene.tolerance(**self.GOOD, tol_Lr=1, normal="yes"),
             "normal=: True or False, not str"),
            (lambda: hene.sweep(**self.GOOD, jobs="2"), "jobs=: an int (a number of threads), "
                                                       "not str"),
            (lambda: hene.optimize(**box, jobs=2.0), "jobs=: an int (a number of threads), "
                                                    "not float"),
            (lambda: hene.sweep(**self.GOOD, client="tcp://127.0.0.1:8786"),
             "client=: a dask.distributed.Client, not str"),
            (lambda: hene.sweep_to_csv(5, **self.GOOD), "path=: a str or an os.PathLike path, "
                                                        "not int"),
            (lambda: hene.design_sheet(**self.GOOD, path=b"p.svg"),
             "path=: a str or an os.PathLike path, not bytes"),
            (lambda: hene.design(**self.GOOD, model=1), "model=: a str"),
            (lambda: hene.sweep(**self.GOOD, columns="yes"), "columns=: True or False"),
            (lambda: hene.tolerance(**self.GOOD, tol_lr=1),
             "tolerance() got an unexpected keyword argument 'tol_lr'"),
            (lambda: hene.sweep(5), "designs=: dicts of D ... G, a mapping of columns or a "
                                    "DataFrame, not int"),
            (lambda: hene.design(**{**self.GOOD, "D": object()}), "D=: a number or a text, "
                                                                   "not object"),
        ]:
            with self.subTest(text=text):
                with self.assertRaises(TypeError) as raised:
                    call()
                self.assertTrue(str(raised.exception).startswith(text), str(raised.exception))

    def test_numpy_integers_and_path_objects_are_taken(self):
        self.assertEqual(hene.sweep(**self.GOOD, jobs=numpy.int64(2)), [hene.design(**self.GOOD)])
        with tempfile.TemporaryDirectory() as directory:
            self.assertEqual(hene.sweep_to_csv(pathlib.Path(directory) / "t.csv", **self.GOOD), 1)
            self.assertTrue(os.path.exists(os.path.join(directory, "t.csv")))

    def test_a_client_that_is_closed_is_a_value_error(self):
        from dask.distributed import Client
        client = Client(processes=False, n_workers=1, threads_per_worker=1,
                        dashboard_address=None)
        client.close()
        for call in (lambda: hene.sweep(**self.GOOD, client=client),
                     lambda: hene.tolerance(**self.GOOD, tol_Lr=1, client=client)):
            with self.assertRaisesRegex(ValueError, "^client=: the Client is closed, not running"):
                call()


class UnwritablePlaces(unittest.TestCase):
    GOOD = dict(D=0.2, R1=2, R2=5, L=40, Lr=50, G=1)

    def test_an_os_error_with_errno_and_path(self):
        with tempfile.TemporaryDirectory() as directory:
            folder = os.path.join(directory, "a.svg")
            os.mkdir(folder)
            for path, number in [(folder, errno.EISDIR),
                                 (os.path.join(directory, "nodir", "x.svg"), errno.ENOENT),
                                 ("/proc/hene-no-place.svg", None)]:
                for call in (lambda p: hene.sweep_to_csv(p, **self.GOOD),
                             lambda p: hene.design_sheet(**self.GOOD, path=p)):
                    with self.subTest(path=path):
                        with self.assertRaises(OSError) as raised:
                            call(path)
                        self.assertEqual(raised.exception.filename, path)
                        self.assertIsNotNone(raised.exception.errno)
                        if number is not None:
                            self.assertEqual(raised.exception.errno, number)
            self.assertEqual(os.listdir(directory), ["a.svg"])
            self.assertEqual(os.listdir(folder), [])
        with self.assertRaisesRegex(ValueError, "must end in .svg or .png"):
            hene.design_sheet(**self.GOOD, path="sheet.pdf")
        with self.assertRaisesRegex(ValueError, "^D=: 'x' is not a number"):
            hene.design_sheet(**{**self.GOOD, "D": "x"}, path="/proc/x.svg")


class ColumnsBeyondMemory(unittest.TestCase):
    def test_memory_error_before_any_work_whatever_the_size(self):
        for grid in [dict(D="0.1:0.5:0.00001", R1="0.5:10:0.00001"),
                     dict(D="1:100000:1", R1="1:100000:1", R2="1:100000:1", L="1:1000:1")]:
            with self.subTest(grid=grid):
                inputs = {**dict(D=0.2, R1=2, R2=5, L=40, Lr=50, G=1), **grid}
                with self.assertRaisesRegex(MemoryError, r"^\d+ designs as columns take (at "
                                                         r"least \d+ MiB|more than 2\^64 bytes)"
                                                         r", more than the \d+ MiB this "
                                                         r"process can have"):
                    hene.sweep(**inputs, force=True, columns=True)

    @unittest.skipIf("asan" in os.environ.get("LD_PRELOAD", ""),
                     "AddressSanitizer needs more address space than the limit")
    def test_under_an_address_space_limit(self):
        for limit, grid, message in [
            # 380 million designs in a process of 3 GB: refused at once.
            (3000000000, "R1='0.5:10:0.0000005', R2='5,10', L=40, Lr='45,50', G='1,2,3,4,5'",
             r"380000020 designs as columns take at least"),
            # Arrays that fit, and texts that do not: refused as the memory runs out or
            # as the texts are made (unstable resonators, each with its reason).
            (600000000, "R1='0.1:0.15:0.0000001', R2=0.1, L=40, Lr=100, G=1, jobs=2",
             r"500001 designs as columns(: memory ran out after \d+ of them| take with their "
             r"texts)"),
        ]:
            with self.subTest(limit=limit):
                script = (f"import resource, hene; "
                          f"resource.setrlimit(resource.RLIMIT_AS, ({limit}, {limit})); "
                          f"hene.sweep(D=0.2, {grid}, force=True, columns=True)")
                done = subprocess.run([sys.executable, "-c", script], capture_output=True,
                                      text=True, timeout=60)
                self.assertEqual(done.returncode, 1, done.stderr)  # an exception, no signal
                self.assertRegex(done.stderr, "MemoryError: " + message)


if __name__ == "__main__":
    unittest.main()
