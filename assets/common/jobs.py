"""Incremental, parallel job runner shared by the asset stages.

A job makes one or more output files from a recipe. It is rebuilt only when
its key (a string that captures the recipe: its source files' contents, its
parameters, the builder code's version) differs from the key stored beside
the outputs, or when an output is missing. Progress is printed as
"[stage n/N] name".
"""

import hashlib
import os
import shutil
import sys
from concurrent.futures import ProcessPoolExecutor
from dataclasses import dataclass, field
from typing import Callable, List


class BuildError(Exception):
    pass


def require_tools(*tools: str) -> None:
    """Fails with a clear message naming each missing command."""
    missing = [t for t in tools if shutil.which(t) is None]
    if missing:
        raise BuildError(
            "missing tool(s): " + ", ".join(missing) + " (run `bash tools/install-deps.sh`)")


def file_digest(path: str) -> str:
    if not os.path.exists(path):
        raise BuildError(f"missing source file: {path}")
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


@dataclass
class Job:
    name: str                      # shown in progress lines
    outputs: List[str]             # absolute paths
    run: Callable[[], None]        # must be a picklable top-level function (or partial)
    key: str = ""                  # recipe fingerprint
    sources: List[str] = field(default_factory=list)

    def fingerprint(self) -> str:
        h = hashlib.sha256(self.key.encode())
        for s in self.sources:
            h.update(file_digest(s).encode())
        return h.hexdigest()


def _stamp_path(output: str) -> str:
    folder, base = os.path.split(output)
    return os.path.join(folder, ".stamps", base + ".key")


def _up_to_date(job: Job, fp: str) -> bool:
    for out in job.outputs:
        stamp = _stamp_path(out)
        if not os.path.exists(out) or not os.path.exists(stamp):
            return False
        with open(stamp) as f:
            if f.read() != fp:
                return False
    return True


def _run_one(job: Job) -> str:
    try:
        job.run()
    except Exception as e:  # reported with the job's name by the caller
        return f"{type(e).__name__}: {e}"
    for out in job.outputs:
        if not os.path.exists(out):
            return f"did not produce {out}"
    return ""


def run_jobs(stage: str, jobs: List[Job], workers: int = 0) -> None:
    """Runs the jobs that are out of date, in parallel, printing progress."""
    pending = []
    for job in jobs:
        fp = job.fingerprint()
        if not _up_to_date(job, fp):
            pending.append((job, fp))
    total = len(pending)
    if total == 0:
        print(f"[{stage}] up to date ({len(jobs)} files)", flush=True)
        return
    workers = workers or max(1, os.cpu_count() or 1)
    failures = []
    with ProcessPoolExecutor(max_workers=workers) as pool:
        futures = [(job, fp, pool.submit(_run_one, job)) for job, fp in pending]
        for n, (job, fp, fut) in enumerate(futures, 1):
            error = fut.result()
            if error:
                failures.append(f"{job.name}: {error}")
                print(f"[{stage} {n}/{total}] {job.name} FAILED: {error}", flush=True)
                continue
            for out in job.outputs:
                os.makedirs(os.path.dirname(_stamp_path(out)), exist_ok=True)
                with open(_stamp_path(out), "w") as f:
                    f.write(fp)
            print(f"[{stage} {n}/{total}] {job.name}", flush=True)
    if failures:
        raise BuildError(f"{len(failures)} {stage} job(s) failed:\n  " + "\n  ".join(failures))


def main(stage: str, build: Callable[[str], None]) -> None:
    """Entry point for a stage script: `build.py OUT_DIR`."""
    if len(sys.argv) != 2:
        print(f"usage: {sys.argv[0]} OUT_DIR", file=sys.stderr)
        sys.exit(2)
    try:
        build(os.path.abspath(sys.argv[1]))
    except BuildError as e:
        print(f"asset build ({stage}) failed: {e}", file=sys.stderr)
        sys.exit(1)
