#!/usr/bin/env python3
"""Tests of tools/check-layers, each on a small tree of its own: a README with a layer
table and a few source files under src/."""

import os
import subprocess
import sys
import tempfile
import textwrap
import unittest

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools",
                       "check-layers")

# Four ranks, two folders sharing rank 1, a folder nested in another with a row of its own.
README = """\
# Fixture

## Layout

Prose before the table is ignored.

| Rank | Folder | Namespace | Library |
| --- | --- | --- | --- |
| 0 | `base/log` | `Base` | `base` |
| 1 | `base/scene` | `Base` | `base` |
| 1 | `base/data` | `Base` | `base` |
| 2 | `fw/events` | `Fw::Core` | `fw_events` |
| 3 | `fw` | `Fw::Core` | `fw_core` |

## Next section

| Rank | Folder | Namespace |
| --- | --- | --- |
| 9 | `ignored` | `Ignored` |
"""

# Always present: a header in every folder, so includes of them resolve.
BASE_FILES = {
    "src/base/log/Log.h": "namespace Base {}\n",
    "src/base/scene/Scene.h": '#include "base/log/Log.h"\nnamespace Base {}\n',
    "src/base/data/Data.h": "namespace Base {}\n",
    "src/fw/events/Events.h": "namespace Fw::Core {}\n",
    "src/fw/Root.h": "namespace Fw::Core {}\n",
}


def run(files, readme=README):
    with tempfile.TemporaryDirectory() as root:
        for path, text in {"README.md": readme, **BASE_FILES, **files}.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as f:
                f.write(textwrap.dedent(text))
        p = subprocess.run([sys.executable, CHECKER, "--root", root], capture_output=True,
                           text=True)
        return p.returncode, p.stdout, p.stderr


class IncludeRules(unittest.TestCase):
    # (file, its text, the rule reported on line 2 or None when allowed, other files)
    CASES = [
        ("src/base/scene/A.cpp", '\n#include "base/log/Log.h"\n', None, {}),
        ("src/base/scene/A.cpp", '\n#include "base/scene/Scene.h"\n', None, {}),
        ("src/base/scene/A.cpp", '\n#include "Scene.h"\n', None, {}),  # beside the file
        ("src/base/scene/A.cpp", "\n#include <base/log/Log.h>\n", None, {}),
        ("src/base/scene/A.cpp", "\n#include <vector>\n", None, {}),  # not ours
        ("src/fw/A.cpp", '\n#include "fw/events/Events.h"\n', None, {}),
        ("src/fw/A.cpp", '\n#include "base/data/Data.h"\n', None, {}),
        ("src/base/log/A.cpp", '\n#include "base/scene/Scene.h"\n', "upward include", {}),
        ("src/base/log/A.cpp", "\n#include <base/scene/Scene.h>\n", "upward include", {}),
        ("src/base/scene/A.cpp", '\n#include "../data/Data.h"\n', "same-rank include", {}),
        ("src/base/scene/A.cpp", '\n#  include "base/data/Data.h"\n', "same-rank include", {}),
        # fw/events is not part of fw: it has a row of its own, beneath fw.
        ("src/fw/events/A.cpp", '\n#include "fw/Root.h"\n', "upward include", {}),
        # Reported at the include as well as at the stray file itself.
        ("src/base/data/A.h", '\n#include "stray/Stray.h"\n', "unlisted folder",
         {"src/stray/Stray.h": ""}),
    ]

    def test_cases(self):
        for path, text, rule, others in self.CASES:
            with self.subTest(path=path, include=text.strip()):
                status, out, _ = run({path: text, **others})
                if rule is None:
                    self.assertEqual((status, out), (0, ""))
                else:
                    self.assertEqual(status, 1)
                    self.assertIn(f"{path}:2: {rule}: ", out)

    def test_commented_out_include_is_not_read(self):
        status, out, _ = run({"src/base/log/A.cpp": '// #include "base/scene/Scene.h"\n'})
        self.assertEqual((status, out), (0, ""))

    def test_every_breach_is_reported_with_its_line(self):
        status, out, err = run({"src/base/log/A.cpp": """\
            #include "base/log/Log.h"
            #include "base/scene/Scene.h"

            #include "fw/Root.h"
            """})
        self.assertEqual(status, 1)
        self.assertEqual([l.split(": ")[0] for l in out.splitlines()],
                         ["src/base/log/A.cpp:2", "src/base/log/A.cpp:4"])
        self.assertIn("2 breach(es)", err)


class FolderRules(unittest.TestCase):
    def test_a_file_in_a_folder_without_a_row_is_reported(self):
        status, out, _ = run({"src/extra/A.cpp": ""})
        self.assertEqual(status, 1)
        self.assertIn("src/extra/A.cpp:1: unlisted folder: ", out)

    def test_a_subfolder_without_a_row_belongs_to_its_parent(self):
        status, out, _ = run({"src/base/scene/detail/A.cpp":
                              '#include "base/scene/Scene.h"\nnamespace Base {}\n'})
        self.assertEqual((status, out), (0, ""))

    def test_a_row_whose_folder_is_gone_is_reported(self):
        readme = README.replace("| 3 | `fw`", "| 2 | `fw/old` | `Fw::Core` | `fw_events` |\n| 3 | `fw`")
        status, out, _ = run({}, readme)
        self.assertEqual(status, 1)
        self.assertIn("README.md:", out)
        self.assertIn("missing folder: the layer table lists src/fw/old", out)

    def test_the_table_ends_with_its_section(self):
        status, out, _ = run({})
        self.assertEqual((status, out), (0, ""))  # `ignored` of the next section is no row


class NamespaceRules(unittest.TestCase):
    # (file, its text, the line of the namespace reported, or None when allowed)
    CASES = [
        ("src/fw/A.h", "namespace Fw::Core {\n}\n", None),
        ("src/fw/A.h", "namespace Fw {\nvoid RegisterTypes();\n}\n", None),  # enclosing
        ("src/fw/A.h", "namespace Fw::Core::Detail {\n}\n", None),  # nested
        ("src/fw/A.h", "namespace Base {\nclass Scene;\n}\n", None),  # forward declaration
        # Blocks closed before the next opens: each is read at the top level.
        ("src/fw/A.h", "namespace Base {\nstruct S {\n};\n}\nnamespace Fw::Core {\n}\n", None),
        ("src/fw/A.h", "namespace Fw::Core {\nnamespace {\n}\n}\n", None),  # anonymous
        ("src/fw/A.h", "namespace fs = std::filesystem;\n", None),  # an alias
        ("src/fw/A.h", "using namespace Base;\n", None),
        ("src/fw/A.h", '// namespace Other {\nconst char* s = "namespace Other {";\n', None),
        ("src/fw/A.h", "namespace Fw::Modules {\n}\n", 1),
        ("src/fw/A.h", "namespace Fw {\nnamespace Gameplay {\n}\n}\n", 2),  # nested blocks
        ("src/base/log/A.h", "namespace Fw::Core {\n}\n", 1),  # above: not a declaration
        ("src/fw/events/A.h", "\nnamespace Base::Detail {\n}\n", 2),
    ]

    def test_cases(self):
        for path, text, line in self.CASES:
            with self.subTest(text=text):
                status, out, _ = run({path: text})
                if line is None:
                    self.assertEqual((status, out), (0, ""))
                else:
                    self.assertEqual(status, 1)
                    self.assertIn(f"{path}:{line}: namespace: opens namespace ", out)


class TableErrors(unittest.TestCase):
    CASES = [
        ("no section", README.replace("## Layout", "## Elsewhere"), "no '## Layout' section"),
        ("no table", "## Layout\n\nNothing here.\n", "has no layer table"),
        ("rank not a number", README.replace("| 0 | `base/log`", "| low | `base/log`"),
         "rank 'low' is not a number"),
        ("two folders in a row", README.replace("`base/data` |", "`base/data`, `base/x` |"),
         "exactly one folder"),
        ("folder twice", README.replace("`base/data`", "`base/scene`"), "listed twice"),
    ]

    def test_cases(self):
        for name, readme, message in self.CASES:
            with self.subTest(name):
                status, out, err = run({}, readme)
                self.assertEqual(status, 2)
                self.assertIn(message, err)


if __name__ == "__main__":
    unittest.main()
