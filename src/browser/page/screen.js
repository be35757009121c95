// The PC text screen on a canvas: 25 rows of 80 cells in the 16 colours
// of PC text mode, blinking characters and the two cursor shapes at the
// PC's rates (or shown steadily for those who want no motion), box drawings
// and blocks drawn so that they join, a scrollback of the rows that left the
// top, scrolled by the wheel and by swipes, and mouse selection copied as
// Unicode.
// Each cell comes from the program as one word: the Unicode glyph in the
// low 16 bits, the PC attribute above them.
'use strict';

(function (global) {
  const columns = 80;
  const rows = 25;
  // One cell of the VGA text mode: 9 by 16 pixels at scale 1.
  const cellWidth = 9;
  const cellHeight = 16;
  const fontFamily = 'PowermodMono, "DejaVu Sans Mono", monospace';

  const palette = [
    '#000000', '#0000AA', '#00AA00', '#00AAAA', '#AA0000', '#AA00AA', '#AA5500', '#AAAAAA',
    '#555555', '#5555FF', '#55FF55', '#55FFFF', '#FF5555', '#FF55FF', '#FFFF55', '#FFFFFF',
  ];

  // The VGA's 70 frames a second: characters blink every 16 frames, the
  // cursor every 8.
  const blinkMilliseconds = 16000 / 70;
  const cursorMilliseconds = 8000 / 70;

  const cursorShapes = { hidden: 0, underline: 1, block: 2 };

  // Box drawings: the weight of each arm (up, down, left, right), 1 a
  // single line, 2 a double one.
  const boxArms = new Map([
    [0x2500, '0011'], [0x2502, '1100'], [0x250C, '0101'], [0x2510, '0110'], [0x2514, '1001'],
    [0x2518, '1010'], [0x251C, '1101'], [0x2524, '1110'], [0x252C, '0111'], [0x2534, '1011'],
    [0x253C, '1111'], [0x2550, '0022'], [0x2551, '2200'], [0x2552, '0102'], [0x2553, '0201'],
    [0x2554, '0202'], [0x2555, '0120'], [0x2556, '0210'], [0x2557, '0220'], [0x2558, '1002'],
    [0x2559, '2001'], [0x255A, '2002'], [0x255B, '1020'], [0x255C, '2010'], [0x255D, '2020'],
    [0x255E, '1102'], [0x255F, '2201'], [0x2560, '2202'], [0x2561, '1120'], [0x2562, '2210'],
    [0x2563, '2220'], [0x2564, '0122'], [0x2565, '0211'], [0x2566, '0222'], [0x2567, '1022'],
    [0x2568, '2011'], [0x2569, '2022'], [0x256A, '1122'], [0x256B, '2211'], [0x256C, '2222'],
  ]);
  // Blocks: the part of the cell they fill, in cells; shades fill it all
  // with the foreground at a fraction.
  const blocks = new Map([
    [0x2580, [0, 0, 1, 0.5]], [0x2584, [0, 0.5, 1, 0.5]], [0x2588, [0, 0, 1, 1]],
    [0x258C, [0, 0, 0.5, 1]], [0x2590, [0.5, 0, 0.5, 1]],
  ]);
  const shades = new Map([[0x2591, 0.25], [0x2592, 0.5], [0x2593, 0.75]]);

  const blankWord = 0x070020;
  const maxHistory = 20000;  // rows of scrollback, a hundred 14000-digit results
  const glyphOf = (word) => word & 0xFFFF;
  const attributeOf = (word) => (word >>> 16) & 0xFF;

  function rowText(row) {
    let text = '';
    for (let column = 0; column < columns; column++) {
      const glyph = glyphOf(row[column]);
      text += glyph === 0xA0 ? ' ' : String.fromCharCode(glyph);
    }
    return text.replace(/ +$/, '');
  }

  // The rows that left the screen, oldest first, in one array allocated
  // once and used round: a frame's rows are copied in with at most two
  // copies, and the oldest rows go by moving where the first one is.
  class Scrollback {
    constructor(capacity) {
      this.capacity = capacity;  // rows
      this.cells = new Uint32Array(capacity * columns);
      this.first = 0;  // the place of the oldest row
      this.length = 0;
    }

    // `cells` holds whole rows, no more than there is room for.
    add(cells) {
      for (let from = 0; from < cells.length;) {
        const place = (this.first + this.length) % this.capacity;
        const count = Math.min((cells.length - from) / columns, this.capacity - place);
        this.cells.set(cells.subarray(from, from + count * columns), place * columns);
        this.length += count;
        from += count * columns;
      }
    }

    row(index) {
      const start = ((this.first + index) % this.capacity) * columns;
      return this.cells.subarray(start, start + columns);
    }

    dropOldest(count) {
      this.first = (this.first + count) % this.capacity;
      this.length -= count;
    }
  }

  class ScreenView {
    constructor(canvas) {
      this.canvas = canvas;
      this.context = canvas.getContext('2d', { alpha: false });
      this.history = new Scrollback(maxHistory + 1000);
      this.live = new Uint32Array(rows * columns).fill(blankWord);
      this.cursor = { row: 1, column: 1, shape: cursorShapes.hidden };
      this.back = 0;  // rows scrolled back from the live screen
      this.selection = null;
      this.scale = 1;
      this.phases = { blink: true, cursor: true };
      this.steady = false;  // nothing blinks
      this.rowsAdded = 0;  // rows ever added to the scrollback, the dropped ones too
      this.onScrolled = () => {};  // with the rows now scrolled back
      this.pending = false;  // a frame shown and not yet drawn
      this.shown = new Float64Array(rows * columns).fill(-1);  // how each cell looks on the canvas
      this.onDrawn = () => {};
      this.setScale(1);
      setInterval(() => this.tick(), cursorMilliseconds / 2);
      this.listenToMouse();
      this.listenToTouch();
    }

    setScale(scale) {
      this.scale = scale;
      this.canvas.width = columns * cellWidth * scale;
      this.canvas.height = rows * cellHeight * scale;
      this.forget();
      this.draw();
    }

    // The program shows a frame at every wait, also with keys typed ahead:
    // the canvas is drawn once per animation frame, with the latest.
    show(cells, cursorRow, cursorColumn, shape) {
      this.live.set(cells);
      this.cursor = { row: cursorRow, column: Math.min(cursorColumn, columns), shape };
      this.setBack(0);
      this.drawSoon();
    }

    // After the program's end: no cursor where nothing is typed any more.
    hideCursor() {
      this.cursor = { ...this.cursor, shape: cursorShapes.hidden };
      this.draw();
    }

    // Text and cursor shown steadily, or blinking again.
    setSteady(steady) {
      this.steady = steady;
      this.tick();
    }

    drawSoon() {
      if (this.pending) return;
      this.pending = true;
      requestAnimationFrame(() => this.draw());
    }

    // The rows that left the screen since the last frame, `columns` cells
    // each (copied: the array is the program's memory). The oldest rows go,
    // a thousand at a time, past the most a terminal keeps.
    addScrolledRows(cells) {
      const incoming = cells.length / columns;
      if (this.history.length + incoming >= maxHistory + 1000) {
        while (this.history.length > 0 && this.history.length + incoming >= maxHistory + 1000) {
          this.history.dropOldest(Math.min(1000, this.history.length));
        }
        this.selection = null;
        this.forget();
      }
      this.history.add(cells);
      this.rowsAdded += incoming;
    }

    // The rows of the scrollback and the live screen as one list.
    totalRows() { return this.history.length + rows; }
    rowAt(index) {
      if (index < this.history.length) return this.history.row(index);
      const start = (index - this.history.length) * columns;
      return this.live.subarray(start, start + columns);
    }
    firstShownRow() { return this.history.length - this.back; }

    scrollBy(count) {
      this.setBack(Math.max(0, Math.min(this.history.length, this.back + count)));
      this.draw();
    }

    setBack(back) {
      if (back === this.back) return;
      this.back = back;
      this.onScrolled(back);
    }

    tick() {
      const now = performance.now();
      const blink = this.steady || Math.floor(now / blinkMilliseconds) % 2 === 0;
      const cursor = this.steady || Math.floor(now / cursorMilliseconds) % 2 === 0;
      if (blink === this.phases.blink && cursor === this.phases.cursor) return;
      this.phases = { blink, cursor };
      this.draw();
    }

    // Draws the cells that look different from what the canvas shows: a
    // cell looks as its word, whether it is selected, whether its blink
    // hides it and whether the cursor is on it say.
    draw() {
      this.pending = false;
      const first = this.firstShownRow();
      const { row: cursorRow, column: cursorColumn, shape } = this.cursor;
      const cursorShown = this.back === 0 && shape !== cursorShapes.hidden && this.phases.cursor;
      // The letters' settings once for all the cells: the canvas parses a
      // font at each assignment.
      this.context.font = `${14 * this.scale}px ${fontFamily}`;
      this.context.textAlign = 'center';
      this.context.textBaseline = 'alphabetic';
      for (let row = 0; row < rows; row++) {
        const cells = this.rowAt(first + row);
        for (let column = 0; column < columns; column++) {
          const word = cells[column];
          const selected = this.isSelected(first + row, column);
          const hidden = (attributeOf(word) & 0x80) !== 0 && !this.phases.blink;
          const cursor = cursorShown && row === cursorRow - 1 && column === cursorColumn - 1 ? shape : 0;
          const looks = word + (selected ? 2 ** 24 : 0) + (hidden ? 2 ** 25 : 0) + cursor * 2 ** 26;
          const index = row * columns + column;
          if (this.shown[index] === looks) continue;
          this.shown[index] = looks;
          this.drawCell(row, column, word, selected, hidden);
          if (cursor) this.drawCursor(row, column, word, cursor);
        }
      }
      this.onDrawn();
    }

    // The whole canvas drawn anew at the next draw.
    forget() { this.shown.fill(-1); }

    drawCell(row, column, word, inverted, hidden) {
      const context = this.context;
      const s = this.scale;
      const x = column * cellWidth * s;
      const y = row * cellHeight * s;
      const width = cellWidth * s;
      const height = cellHeight * s;
      const attribute = attributeOf(word);
      let foreground = palette[attribute & 0x0F];
      let background = palette[(attribute >> 4) & 0x07];
      if (inverted) [foreground, background] = [background, foreground];
      context.fillStyle = background;
      context.fillRect(x, y, width, height);
      if (hidden) return;
      const glyph = glyphOf(word);
      if (glyph === 0x20 || glyph === 0xA0) return;
      context.fillStyle = foreground;
      if (boxArms.has(glyph)) return this.drawBox(x, y, width, height, boxArms.get(glyph));
      if (blocks.has(glyph)) {
        const [left, top, w, h] = blocks.get(glyph);
        return context.fillRect(x + left * width, y + top * height, w * width, h * height);
      }
      if (shades.has(glyph)) {
        context.globalAlpha = shades.get(glyph);
        context.fillRect(x, y, width, height);
        context.globalAlpha = 1;
        return;
      }
      context.fillText(String.fromCharCode(glyph), x + width / 2, y + 12 * s);
    }

    // Each arm runs from the cell's edge to its centre; a double arm is two
    // lines a line's width either side of the centre line.
    drawBox(x, y, width, height, arms) {
      const s = this.scale;
      const cx = x + Math.floor(width / 2 / s) * s;
      const cy = y + Math.floor(height / 2 / s) * s;
      const context = this.context;
      const [up, down, left, right] = [...arms].map(Number);
      const vertical = (weight, from, to) => {
        const offsets = weight === 2 ? [-s, s] : weight === 1 ? [0] : [];
        for (const offset of offsets) context.fillRect(cx + offset, Math.min(from, to), s, Math.abs(to - from) + s);
      };
      const horizontal = (weight, from, to) => {
        const offsets = weight === 2 ? [-s, s] : weight === 1 ? [0] : [];
        for (const offset of offsets) context.fillRect(Math.min(from, to), cy + offset, Math.abs(to - from) + s, s);
      };
      const reach = s;  // arms overlap the centre so that corners close
      vertical(up, y, cy + (up ? reach : 0));
      vertical(down, cy - (down ? reach : 0), y + height - s);
      horizontal(left, x, cx + (left ? reach : 0));
      horizontal(right, cx - (right ? reach : 0), x + width - s);
    }

    drawCursor(row, column, word, shape) {
      const s = this.scale;
      this.context.fillStyle = palette[attributeOf(word) & 0x0F];
      const top = shape === cursorShapes.block ? cellHeight / 2 : cellHeight - 2;
      this.context.fillRect(column * cellWidth * s, (row * cellHeight + top) * s, cellWidth * s, (cellHeight - top) * s);
    }

    // The cell under a mouse position, in the rows of totalRows().
    cellAt(event) {
      const bounds = this.canvas.getBoundingClientRect();
      const column = Math.floor((event.clientX - bounds.left) / (bounds.width / columns));
      const row = Math.floor((event.clientY - bounds.top) / (bounds.height / rows));
      return {
        row: this.firstShownRow() + Math.max(0, Math.min(rows - 1, row)),
        column: Math.max(0, Math.min(columns - 1, column)),
      };
    }

    orderedSelection() {
      if (!this.selection) return null;
      const { from, to } = this.selection;
      const before = from.row < to.row || (from.row === to.row && from.column <= to.column);
      return before ? [from, to] : [to, from];
    }

    isSelected(row, column) {
      const ordered = this.orderedSelection();
      if (!ordered) return false;
      const [from, to] = ordered;
      const position = row * columns + column;
      return position >= from.row * columns + from.column && position <= to.row * columns + to.column;
    }

    selectionText() {
      const ordered = this.orderedSelection();
      if (!ordered) return '';
      const [from, to] = ordered;
      const lines = [];
      for (let row = from.row; row <= to.row; row++) {
        const text = rowText(this.rowAt(row));
        const start = row === from.row ? from.column : 0;
        const end = row === to.row ? to.column + 1 : columns;
        lines.push(text.slice(start, end));
      }
      return lines.join('\n');
    }

    listenToMouse() {
      let dragging = false;
      this.canvas.addEventListener('mousedown', (event) => {
        if (event.button !== 0) return;
        event.preventDefault();  // the keys stay where they went
        dragging = true;
        const cell = this.cellAt(event);
        this.selection = { from: cell, to: cell, moved: false };
        this.draw();
      });
      this.canvas.addEventListener('mousemove', (event) => {
        if (!dragging) return;
        this.selection.to = this.cellAt(event);
        this.selection.moved = true;
        this.draw();
      });
      window.addEventListener('mouseup', () => {
        if (!dragging) return;
        dragging = false;
        if (!this.selection.moved) {
          this.selection = null;
          this.draw();
          return;
        }
        this.canvas.dispatchEvent(new CustomEvent('selected', { detail: this.selectionText() }));
      });
      this.canvas.addEventListener('wheel', (event) => {
        if (event.ctrlKey) return;  // the browser's zoom (a touchpad's pinch too)
        event.preventDefault();
        this.scrollBy(event.deltaY < 0 ? 3 : -3);
      }, { passive: false });
    }

    // A finger moved down by a row's height shows one row further back, as
    // if it pulled the screen down. Whether a swipe is the screen's or the
    // browser's (a sideways pan, a pinch) is told by its first move; the
    // screen's makes no gesture of the browser's.
    listenToTouch() {
      let swipe = null;
      this.canvas.addEventListener('touchstart', (event) => {
        const [touch] = event.touches;
        swipe = event.touches.length === 1 ? { x: touch.clientX, y: touch.clientY, vertical: null } : null;
      }, { passive: true });
      this.canvas.addEventListener('touchmove', (event) => {
        if (!swipe || event.touches.length !== 1) return;
        const [touch] = event.touches;
        swipe.vertical ??= Math.abs(touch.clientY - swipe.y) >= Math.abs(touch.clientX - swipe.x);
        if (!swipe.vertical) return;
        event.preventDefault();
        const rowHeight = this.canvas.getBoundingClientRect().height / rows;
        const count = Math.trunc((touch.clientY - swipe.y) / rowHeight);
        if (count === 0) return;
        swipe.y += count * rowHeight;
        this.scrollBy(count);
      }, { passive: false });
      this.canvas.addEventListener('touchend', () => { swipe = null; });
    }

    // The digits of the last result on the page: the bright white digits
    // that follow its header line ("x ^ q =") up to the next other text.
    lastResultDigits() {
      let header = -1;
      for (let row = this.totalRows() - 1; row >= 0 && header < 0; row--) {
        const text = rowText(this.rowAt(row));
        if (text.endsWith('=') && (text.includes('^') || (row > 0 && rowText(this.rowAt(row - 1)).includes('^')))) header = row;
      }
      if (header < 0) return '';
      let digits = '';
      for (let row = header + 1; row < this.totalRows(); row++) {
        const cells = this.rowAt(row);
        for (let column = 0; column < columns; column++) {
          const glyph = glyphOf(cells[column]);
          if (glyph === 0x20) continue;
          if (glyph < 0x30 || glyph > 0x39 || (attributeOf(cells[column]) & 0x0F) !== 15) return digits;
          digits += String.fromCharCode(glyph);
        }
      }
      return digits;
    }
  }

  global.PowermodScreen = { ScreenView, cursorShapes, columns, rows, cellWidth, cellHeight, glyphOf, attributeOf, rowText };
})(globalThis);
