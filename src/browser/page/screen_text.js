// The screen for those who do not see the canvas: its 25 rows as text, as
// the screen shows them (scrolled back or not), and what each frame of the
// program brought told through a polite live region: the rows that are
// new, the edit line alone while a line is typed, a result's digits by
// their count rather than one by one.
'use strict';

(function (global) {
  const { columns, rows, cursorShapes, glyphOf, attributeOf, rowText } = PowermodScreen;

  // Runs of more digits than two groups are told by their count.
  const digitsReadOut = 14;
  // At most this many rows are looked at for one announcement: the last
  // ones, those of the latest result.
  const rowsLookedAt = 4000;
  const brightWhite = 15;

  // The digits of a row of a result's groups (bright white digits and
  // blanks only), or -1 for any other row.
  function digitsOfRow(cells) {
    let digits = 0;
    for (let column = 0; column < columns; column++) {
      const glyph = glyphOf(cells[column]);
      if (glyph === 0x20) continue;
      if (glyph < 0x30 || glyph > 0x39 || (attributeOf(cells[column]) & 0x0F) !== brightWhite) return -1;
      digits++;
    }
    return digits > 0 ? digits : -1;
  }

  class ScreenText {
    constructor(view, rowsElement, announcement) {
      this.view = view;
      this.announcement = announcement;
      this.rowElements = Array.from({ length: rows }, () => rowsElement.appendChild(document.createElement('div')));
      // The live screen as last told: its rows' texts and where it stood
      // among all the rows ever shown (the scrollback's first, dropped
      // ones included).
      this.told = { base: 0, texts: Array(rows).fill('') };
      this.cursor = { row: -1, shape: 0, editColumn: 1 };
    }

    // The rows as the canvas shows them now.
    showRows() {
      const first = this.view.firstShownRow();
      for (let row = 0; row < rows; row++) {
        const text = rowText(this.view.rowAt(first + row));
        if (this.rowElements[row].textContent !== text) this.rowElements[row].textContent = text;
      }
    }

    // What changed since the last frame told, into the live region.
    announceFrame() {
      const view = this.view;
      const base = view.rowsAdded;  // where the live screen's first row stands
      const oldest = base - view.history.length;
      const rowCells = (at) => (at < base ? view.history.row(at - oldest) : view.rowAt(view.history.length + at - base));
      const liveTexts = Array.from({ length: rows }, (_, row) => rowText(rowCells(base + row)));
      const { row: cursorRow, column: cursorColumn, shape } = view.cursor;
      const cursorAt = shape === cursorShapes.hidden ? -1 : base + cursorRow - 1;

      const changed = [];
      for (let at = Math.max(this.told.base, oldest, base + rows - rowsLookedAt); at < base + rows; at++) {
        const before = at - this.told.base < rows ? this.told.texts[at - this.told.base] : '';
        const cells = rowCells(at);
        const digits = digitsOfRow(cells);
        // New rows of digits are counted, not read.
        if (digits > 0 && before === '') changed.push({ at, cells, digits, before });
        else if ((at < base ? rowText(cells) : liveTexts[at - base]) !== before) changed.push({ at, cells, digits: -1, before });
      }

      const onEditRow = cursorAt >= 0 && cursorAt === this.cursor.row;
      if (!onEditRow && cursorAt >= 0) this.cursor.editColumn = cursorColumn;
      let words;
      if (onEditRow && changed.length === 1 && changed[0].at === cursorAt) {
        words = [liveTexts[cursorRow - 1].slice(this.cursor.editColumn - 1).trimEnd() || 'riga vuota'];
      } else {
        words = describe(changed);
        if (onEditRow && shape !== this.cursor.shape) words.push(shape === cursorShapes.block ? 'inserimento' : 'sovrascrittura');
      }
      this.cursor = { row: cursorAt, shape, editColumn: this.cursor.editColumn };
      this.told = { base, texts: liveTexts };
      if (words.length > 0) this.announcement.textContent = words.join('\n');
    }
  }

  // The changed rows in words: a row that only grew as what it grew by (a
  // group shown at a key press), lines of dashes left out, and a run of
  // new digit rows as the count of its digits when it holds more than two
  // groups.
  function describe(changed) {
    const words = [];
    let run = [];
    const endRun = () => {
      const digits = run.reduce((sum, row) => sum + row.digits, 0);
      if (digits > digitsReadOut) words.push(`${digits} cifre`);
      else if (digits > 0) words.push(run.map((row) => rowText(row.cells).trim()).join(' '));
      run = [];
    };
    for (const row of changed) {
      if (row.digits > 0) {
        run.push(row);
        continue;
      }
      endRun();
      const text = rowText(row.cells);
      const grown = row.before && text.startsWith(row.before) ? text.slice(row.before.length) : text;
      const said = grown.replace(/-{3,}/g, ' ').trim();
      if (said) words.push(said);
    }
    endRun();
    return words;
  }

  global.PowermodScreenText = { ScreenText };
})(globalThis);
