"""Sweeps and tolerance studies on a Dask cluster against the same calls
without one: the same results bit for bit and in order for any chunk size,
the CSV bytes of the command line, nothing lost when a worker is killed in
the middle of a sweep, Ctrl-C cancelling the chunks still queued, and a
worker of another hene version refused.

The clusters are small: one of threads in this process (quick to start, and
the designs run without the GIL) for everything but what needs processes,
and one of two worker processes for killing a worker and giving one another
version."""

import contextlib
import io
import logging
import os
import signal
import subprocess
import tempfile
import threading
import time
import unittest

import numpy
from dask.distributed import Client, LocalCluster, progress

import hene

HENE = os.environ["HENE_BINARY"]

# Accepted designs of both regimes, stops at several stages and faults.
GRID = dict(D="0,0.1:0.3:0.05,-1", R1="0,0.5,2,5", R2="2,1000", L="30,90", Lr="40,160",
            G="-200,1")
GRID_OPTIONS = ["--D", GRID["D"], "--R1", GRID["R1"], "--R2", GRID["R2"], "--L", GRID["L"],
                "--Lr", GRID["Lr"], "--G", GRID["G"]]
TOLERANCE = dict(D=0.2, R1=2, R2=5, L=40, Lr=50, G=1, tol_D="2%", tol_R1="3%", tol_Lr=1,
                 samples=300, seed=7)
# Long enough that chunks are still queued or running when the test acts.
LONG = dict(D="0.1:0.3:0.01", R1="1:5:0.5", R2="2,5", L="40:60:10", Lr="50:80:10", G="1,2")

# The scheduler's own account of lost workers and cancelled tasks is no part of the test.
for name in ("distributed", "tornado", "asyncio"):
    logging.getLogger(name).setLevel(logging.CRITICAL)


def same_columns(test, got, expected):
    test.assertEqual(list(got), list(expected))
    for key, column in expected.items():
        test.assertEqual(got[key].dtype, column.dtype, key)
        test.assertTrue(numpy.array_equal(got[key], column, equal_nan=column.dtype.kind == "f"),
                        key)


class OnACluster(unittest.TestCase):
    """One LocalCluster of `cluster` (its options) for the tests of a class."""

    cluster = {}

    @classmethod
    def setUpClass(cls):
        cls.local_cluster = LocalCluster(**cls.cluster, dashboard_address=None)
        cls.client = Client(cls.local_cluster)

    @classmethod
    def tearDownClass(cls):
        cls.client.close()
        cls.local_cluster.close()


class OnThreads(OnACluster):
    cluster = dict(n_workers=2, threads_per_worker=2, processes=False)

    def test_the_same_results_in_order_for_any_chunk_size(self):
        local = hene.sweep(**GRID)
        for chunk in (None, 1, 7, len(local), 10 * len(local)):
            self.assertEqual(hene.sweep(**GRID, client=self.client, chunk=chunk), local, chunk)
        same_columns(self, hene.sweep(**GRID, client=self.client, chunk=13, columns=True),
                     hene.sweep(**GRID, columns=True))
        self.assertTrue(hene.sweep(**GRID, client=self.client, chunk=13, frame=True).equals(
            hene.sweep(**GRID, frame=True)))
        self.assertEqual(hene.sweep(**GRID, model="both", client=self.client, chunk=11),
                         hene.sweep(**GRID, model="both"))
        designs = [dict(D=0.2, R1=2, R2=5, L=40, Lr=40 + i, G=1) for i in range(25)]
        self.assertEqual(hene.sweep(iter(designs), client=self.client, chunk=4),
                         hene.sweep(designs))
        for options in (dict(keep_samples=True), dict(normal=True)):
            self.assertEqual(
                hene.tolerance(**TOLERANCE, **options, client=self.client, chunk=17),
                hene.tolerance(**TOLERANCE, **options), options)

    def test_the_csv_is_the_command_lines_bytes(self):
        with tempfile.TemporaryDirectory() as directory:
            path = os.path.join(directory, "table.csv")
            for client, chunk, model in ((self.client, 9, "dialogue"), (None, None, "dialogue"),
                                         (self.client, 9, "both")):
                table = subprocess.run([HENE, "sweep", *GRID_OPTIONS, "--model", model],
                                       capture_output=True, check=True).stdout
                self.assertEqual(
                    hene.sweep_to_csv(path, **GRID, model=model, client=client, chunk=chunk),
                    table.count(b"\n") - 1)
                with open(path, "rb") as written:
                    self.assertEqual(written.read(), table, (client, model))
                os.remove(path)
            with self.assertRaisesRegex(FileNotFoundError, "No such file or directory"):
                hene.sweep_to_csv(os.path.join(directory, "none", "t.csv"), **GRID,
                                  client=self.client)
            self.assertEqual(os.listdir(directory), [])

    def test_dask_shows_the_progress_of_the_futures(self):
        run = hene.sweep(**GRID, client=self.client, chunk=10, wait=False)
        shown = io.StringIO()
        with contextlib.redirect_stdout(shown):
            progress(run.futures)
        self.assertIn("100% Completed", shown.getvalue())
        self.assertEqual(run.result(), hene.sweep(**GRID))

    def test_ctrl_c_cancels_the_queued_chunks_and_leaves_no_file(self):
        main = threading.get_ident()
        with tempfile.TemporaryDirectory() as directory:
            path = os.path.join(directory, "table.csv")
            with open(path, "w") as earlier:
                earlier.write("earlier\n")
            submitted = threading.Event()
            runs = []

            def interrupt():  # Ctrl-C once the first chunk is in
                submitted.wait()
                while not runs[0].futures[0].done():
                    time.sleep(0.002)
                signal.pthread_kill(main, signal.SIGINT)

            interrupter = threading.Thread(target=interrupt)
            interrupter.start()
            runs.append(hene.sweep_to_csv(path, **LONG, client=self.client, chunk=50, wait=False))
            submitted.set()
            with self.assertRaises(KeyboardInterrupt):
                runs[0].result()
            interrupter.join()
            statuses = [future.status for future in runs[0].futures]
            self.assertIn("cancelled", statuses)
            self.assertLess(statuses.count("finished"), len(statuses))
            self.assertEqual(os.listdir(directory), ["table.csv"])
            with open(path) as left:
                self.assertEqual(left.read(), "earlier\n")

    def test_jobs_and_chunk_mistakes_are_told(self):
        with self.assertRaisesRegex(ValueError, "jobs: with client="):
            hene.sweep(**GRID, client=self.client, jobs=2)
        with self.assertRaisesRegex(ValueError, "chunk: '0' is no number of designs"):
            hene.sweep(**GRID, client=self.client, chunk=0)
        with self.assertRaisesRegex(ValueError, "chunk= and wait= go with client="):
            hene.sweep(**GRID, chunk=5)
        with self.assertRaisesRegex(ValueError, "every input needs a value"):
            hene.sweep(R1=1, client=self.client)


class OnProcesses(OnACluster):
    cluster = dict(n_workers=2, threads_per_worker=1, processes=True)

    def test_a_worker_killed_in_the_middle_loses_nothing(self):
        local = hene.sweep(**LONG)
        run = hene.sweep(**LONG, client=self.client, chunk=len(local) // 8, wait=False)
        while not any(self.client.processing().values()):
            time.sleep(0.005)
        busy = next(w for w, tasks in self.client.processing().items() if tasks)
        os.kill(self.client.run(os.getpid, workers=[busy])[busy], signal.SIGKILL)
        self.assertEqual(run.result(), local)
        self.client.wait_for_workers(2, timeout=60)

    def test_a_worker_of_another_version_is_refused(self):
        worker = sorted(self.client.nthreads())[0]
        self.client.run(lambda: setattr(__import__("hene"), "__version__", "0.0-other"),
                        workers=[worker])
        try:
            with self.assertRaises(RuntimeError) as refused:
                hene.sweep(**GRID, client=self.client)
        finally:
            self.client.run(lambda v: setattr(__import__("hene"), "__version__", v),
                            hene.__version__, workers=[worker])
        self.assertEqual(str(refused.exception),
                         f"hene 0.0-other on the worker {worker}, hene {hene.__version__} here: "
                         "every worker needs the same hene version (install it there and "
                         "restart the worker)")
        # A worker that joins after the check refuses the chunks itself.
        with self.assertRaisesRegex(RuntimeError, "hene 0.0-other on the client"):
            hene._cluster._sweep_chunk("0.0-other", GRID, 0, 1, "rows")


class TheWire(unittest.TestCase):
    """What a worker sends the client: whole records, or a ValueError."""

    def test_results_come_back_as_the_sweep_gives_them_and_a_partial_one_is_refused(self):
        packed = hene._core.sweep(**GRID, part=(0, 5), form="results")
        self.assertEqual(hene._core.records(packed), hene.sweep(**GRID)[:5])
        self.assertEqual(hene._core.records(b""), [])
        for cut in (packed[:-1], packed + b"\0", packed[:1]):
            with self.assertRaisesRegex(ValueError, "results: not a whole number of designs"):
                hene._core.records(cut)

    def test_a_tolerance_study_takes_whole_outcomes_after_run_around(self):
        args = dict(TOLERANCE, samples=12)
        study = hene._core.ToleranceStudy(**args)
        for method, call in (("add", lambda: study.add(b"")), ("result", study.result)):
            with self.assertRaisesRegex(RuntimeError, f"ToleranceStudy.{method}: run_around"):
                call()
        outcomes, _ = hene._core.tolerance_samples(0, 12, **args)
        self.assertEqual(len(outcomes), 12 * 25)
        study.run_around()
        for cut in (outcomes[:-1], outcomes[:24], outcomes[:25] + b"\x08" + outcomes[26:50]):
            with self.assertRaisesRegex(ValueError, "outcomes: "):
                study.add(cut)
        study.add(outcomes[:100])
        study.add(outcomes[100:])
        self.assertEqual(study.result(), hene.tolerance(**args))


if __name__ == "__main__":
    unittest.main()
