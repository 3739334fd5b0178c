"""Where the level thumbnails take their layouts from: level files when present, else layouts.txt."""
import os
import tempfile
import unittest

import thumbs

LEVEL = """<?xml version="1.0"?>
<tiles specsTotal="2" tilesDistance="0">
\t<tile posx="1" posy="1" level="0" type="42"/>
\t<tile posx="3.5" posy="1" level="0"/>
\t<tile posx="2" posy="2" level="1" isspecial="true"/>
\t<tile posx="bad" posy="1" level="0"/>
</tiles>
<suits digits="" dots=""/>
<extratask1 type="moves" val="40"/>
"""


class LevelLayouts(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()

    def tearDown(self):
        self.dir.cleanup()

    def write(self, name, text):
        path = os.path.join(self.dir.name, name)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        return path

    def test_reads_tiles_of_a_rootless_level_file(self):
        tiles = thumbs.read_level(self.write("pk2lv3.xml", LEVEL))
        self.assertEqual(tiles, [(1.0, 1.0, 0), (3.5, 1.0, 0), (2.0, 2.0, 1)])

    def test_layout_file_gives_half_tile_centres_per_layer(self):
        path = self.write("layouts.txt", "; comment\n[a]\n#.#\n--\n.#.\n[b]\n##\n")
        layouts = thumbs.read_layouts(path)
        self.assertEqual([name for name, _ in layouts], ["a", "b"])
        self.assertEqual(layouts[0][1], [(1, 1, 0), (5, 1, 0), (3, 1, 1)])
        self.assertEqual(layouts[1][1], [(1, 1, 0), (3, 1, 0)])

    def test_level_file_wins_and_missing_or_empty_files_fall_back(self):
        layouts = [("x", [(1, 1, 0)]), ("y", [(3, 3, 0)])]
        self.write("pk1lv1.xml", LEVEL)
        self.write("pk1lv2.xml", "<tiles/>")
        self.assertEqual(len(thumbs.level_tiles(1, 1, self.dir.name, layouts)), 3)
        self.assertEqual(thumbs.level_tiles(1, 2, self.dir.name, layouts), [(3, 3, 0)])
        self.assertEqual(thumbs.level_tiles(1, 3, self.dir.name, layouts), [(1, 1, 0)])
        self.assertEqual(thumbs.level_tiles(2, 1, "", layouts), [(1, 1, 0)])   # (20 + 0) mod 2

    def test_every_shipped_layout_renders_inside_the_window(self):
        for name, tiles in thumbs.read_layouts():
            with self.subTest(layout=name):
                img = thumbs.render(tiles, 1, 20)
                self.assertEqual(img.size, thumbs.SIZE)
                x0, y0, x1, y1 = thumbs.LEVEL_WINDOW
                self.assertEqual(img.getchannel("A").getbbox(), (x0, y0, x1, y1))


if __name__ == "__main__":
    unittest.main()
