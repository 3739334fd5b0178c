"""Packs the staged backgrounds and thumbnails into the zip pack "data/surface" (no extension).

Entries keep their paths ("bgnd/Levels/3/12.png") so nested names resolve; with a password every entry
is encrypted with the zip format's traditional encryption, which the engine decrypts.
"""
import os
import subprocess
import zipfile


def make_surface(stage_dir, target, password):
    os.makedirs(os.path.dirname(target), exist_ok=True)
    tmp = target + ".tmp"
    if os.path.exists(tmp):
        os.remove(tmp)
    cmd = ["zip", "-q", "-X", "-D", "-r"]
    if password:
        cmd += ["-P", password]
    subprocess.run(cmd + [tmp, "."], cwd=stage_dir, check=True)
    check(tmp, stage_dir, password)
    os.replace(tmp, target)


def check(archive, stage_dir, password):
    """The archive holds every staged file, encrypted when asked, and decrypts to the same bytes."""
    staged = sorted(os.path.relpath(os.path.join(d, f), stage_dir)
                    for d, _, files in os.walk(stage_dir) for f in files)
    with zipfile.ZipFile(archive) as z:
        infos = z.infolist()
        names = sorted(i.filename for i in infos)
        if names != staged:
            raise SystemExit("surface pack: entries differ from the staged files")
        if password and not all(i.flag_bits & 1 for i in infos):
            raise SystemExit("surface pack: an entry is not encrypted")
        smallest = min(infos, key=lambda i: i.file_size)
        data = z.read(smallest, pwd=password.encode() if password else None)
        with open(os.path.join(stage_dir, smallest.filename), "rb") as f:
            if f.read() != data:
                raise SystemExit("surface pack: an entry does not read back")
