"""A model of the terminal on the serial port: what has been written, and what is on screen now."""

import codecs
import itertools
import re
from dataclasses import dataclass
from enum import IntEnum
from typing import NamedTuple

from tools.string_package import is_wide

# Larger than any text mode of the firmware, which positions the cursor itself and never relies on
# wrapping or scrolling.
ROWS = 60

_TOKEN = re.compile(r"\x1b\[([0-?]*)[ -/]*([@-~])|\x1b[^[]|([^\x1b])", re.DOTALL)
_UNFINISHED_SEQUENCE = re.compile(r"\x1b(\[[ -?]*)?\Z")


class Colour(IntEnum):
    BLACK = 0
    RED = 1
    GREEN = 2
    BROWN = 3
    BLUE = 4
    MAGENTA = 5
    CYAN = 6
    GREY = 7


class Style(NamedTuple):
    foreground: Colour = Colour.GREY
    background: Colour = Colour.BLACK
    bright: bool = False


@dataclass(frozen=True)
class Run:
    """A stretch of one row in one style."""

    row: int
    column: int
    text: str
    style: Style


class Screen:
    """What the terminal shows at one moment. `"text" in screen` looks in every row."""

    def __init__(self, runs: list[Run]):
        self.runs = runs
        rows = [""] * ROWS
        for run in runs:
            rows[run.row] += run.text
        self.rows = [row.rstrip() for row in rows]
        self.text = "\n".join(self.rows).rstrip()

    def __contains__(self, text: str) -> bool:
        return text in self.text

    def __repr__(self) -> str:
        return self.text

    def row_with(self, text: str) -> str:
        """The first row that holds `text`."""
        for row in self.rows:
            if text in row:
                return row
        raise AssertionError(f"{text!r} is not on the screen:\n{self.text}")

    @property
    def highlight(self) -> Run | None:
        """The form browser's selection: cyan in a pop-up list, else black on its grey page."""
        written = [run for run in self.runs if run.text.strip()]
        page_rows = {run.row for run in self.runs if run.style.background == Colour.GREY}
        in_list = (run for run in written if run.style.background == Colour.CYAN)
        on_page = (r for r in written if r.style.background == Colour.BLACK and r.row in page_rows)
        return next(itertools.chain(in_list, on_page), None)

    @property
    def selected(self) -> str:
        """The selected entry of a pop-up list, or the selected row up to the end of its value."""
        run = self.highlight
        if not run:
            return ""
        start = run.column if run.style.background == Colour.CYAN else 0
        return self.rows[run.row][start : run.column + len(run.text)].strip()

    def is_higher_in_list(self, text: str) -> bool:
        """Whether a pop-up list is open and shows `text` above its selected entry."""
        run = self.highlight
        if not run or run.style.background != Colour.CYAN:
            return False
        return any(text in row[run.column :] for row in self.rows[: run.row])


class Terminal:
    """Interprets the few control sequences that the firmware and a Linux shell send."""

    def __init__(self) -> None:
        self.transcript = ""
        """All text so far without control sequences; a jump to another row starts a new line."""
        self._decoder = codecs.getincrementaldecoder("utf-8")("replace")
        self._unfinished = ""
        self.reset()

    def reset(self) -> None:
        self._style = Style()
        self._row = self._column = 0
        self._clear()

    def feed(self, data: bytes) -> None:
        text = self._unfinished + self._decoder.decode(data)
        unfinished = _UNFINISHED_SEQUENCE.search(text)
        end = unfinished.start() if unfinished else len(text)
        self._unfinished = text[end:]
        self.transcript += "".join(
            self._write(character) if character else self._control(command, parameters)
            for parameters, command, character in _TOKEN.findall(text, 0, end)
        )

    def screen(self) -> Screen:
        runs = []
        for row, cells in enumerate(self._cells):
            column = 0
            for style, group in itertools.groupby(cells, key=lambda cell: cell[1]):
                runs.append(Run(row, column, "".join(character for character, _ in group), style))
                column += len(runs[-1].text)
        return Screen(runs)

    def _clear(self) -> None:
        self._cells: list[list[tuple[str, Style]]] = [[] for _ in range(ROWS)]

    def _write(self, character: str) -> str:
        """Returns what the character adds to the transcript, as _control does for a sequence."""
        if character == "\r":
            self._column = 0
        elif character == "\b":
            self._column = max(self._column - 1, 0)
        elif character == "\n":
            self._line_feed()
            return character
        elif character >= " " or character == "\t":
            self._put(character)
            if is_wide(character):
                self._put("")  # Its second cell.
            return character
        return ""

    def _put(self, character: str) -> None:
        cells = self._cells[self._row]
        cells += [(" ", Style())] * (self._column + 1 - len(cells))
        cells[self._column] = (character, self._style)
        self._column += 1

    def _line_feed(self) -> None:
        if self._row == ROWS - 1:
            self._cells = [*self._cells[1:], []]
        else:
            self._row += 1

    def _control(self, command: str, parameters: str) -> str:
        numbers = [int(number) for number in re.findall(r"\d+", parameters)]
        first, second, *_ = [*numbers, 1, 1]
        match command:
            case "H":
                return self._move(first - 1, second - 1)
            case "C":
                return self._move(self._row, self._column + first)
            case "D":
                return self._move(self._row, self._column - first)
            case "J" if first == 2:
                self._clear()
            case "m":
                for number in numbers or [0]:
                    self._set_style(number)
        return ""

    def _move(self, row: int, column: int) -> str:
        gap = "\n" if row != self._row else " " if column != self._column else ""
        self._row, self._column = min(max(row, 0), ROWS - 1), max(column, 0)
        return gap

    def _set_style(self, number: int) -> None:
        if number == 0:
            self._style = Style()
        elif number == 1:
            self._style = self._style._replace(bright=True)
        elif 30 <= number <= 37:
            self._style = self._style._replace(foreground=Colour(number - 30))
        elif 40 <= number <= 47:
            self._style = self._style._replace(background=Colour(number - 40))
