"""Builds one group of the game's pictures.

usage: make_art.py GROUP RESOURCES_DIR STAGE_DIR [--levels DIR] [--password PASSWORD]

Groups: tiles, ui, scenes, thumbs, trophies, misc write their pictures; surface packs the staged
backgrounds and thumbnails into the encrypted zip "data/surface". Each group writes STAGE_DIR/GROUP.stamp
when done. Pictures of a group are made in parallel, one process per picture.
"""
import argparse
import importlib
import multiprocessing
import os
import sys
import time

GROUPS = ("tiles", "ui", "scenes", "thumbs", "trophies", "misc", "surface")
MODULES = {"tiles": "tiles", "ui": "ui", "scenes": "scenes", "thumbs": "thumbs", "trophies": "trophies",
           "misc": "misc"}

_ARGS = None


def job_list(args):
    module = importlib.import_module(MODULES[args.group])
    extra = {"levels": args.levels} if args.group == "thumbs" else {}
    return module.jobs(args.resources, os.path.join(args.stage, "surface"), **extra)


def run_job(index):
    name, fn, fargs = job_list(_ARGS)[index]
    fn(*fargs)
    return name


def main(argv):
    global _ARGS
    ap = argparse.ArgumentParser()
    ap.add_argument("group", choices=GROUPS)
    ap.add_argument("resources")
    ap.add_argument("stage")
    ap.add_argument("--levels", default="")
    ap.add_argument("--password", default="")
    args = ap.parse_args(argv)
    _ARGS = args
    started = time.time()
    os.makedirs(os.path.join(args.stage, "surface"), exist_ok=True)
    if args.group == "surface":
        import pack
        pack.make_surface(os.path.join(args.stage, "surface"), os.path.join(args.resources, "data", "surface"),
                          args.password)
        count = 1
    else:
        count = len(job_list(args))
        workers = min(count, os.cpu_count() or 1)
        with multiprocessing.Pool(workers) as pool:
            for _ in pool.imap_unordered(run_job, range(count)):
                pass
    with open(os.path.join(args.stage, args.group + ".stamp"), "w") as f:
        f.write("%d\n" % count)
    print("art %s: %d jobs in %.1f s" % (args.group, count, time.time() - started))


if __name__ == "__main__":
    main(sys.argv[1:])
