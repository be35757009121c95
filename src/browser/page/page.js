// The page around the screen: the program started with the page's hooks,
// the keyboard handed to it, the bell, the scale that fits the window in
// whole pixels, the copy of a selection or of the last result, and the
// note at the end of the run.
'use strict';

(function () {
  const { ScreenView, columns, rows, cellWidth, cellHeight } = PowermodScreen;
  const canvas = document.getElementById('screen');
  const note = document.getElementById('note');
  const restart = document.getElementById('restart');
  const view = new ScreenView(canvas);
  // What the tests and the timing of the page look at.
  const state = { view, bells: 0, status: null, firstPromptAt: null, copied: null };
  window.powermodPage = state;

  // The largest whole number of the screen's device pixels per cell pixel
  // that fits the window.
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const bar = document.getElementById('bar').offsetHeight + 16;
    const scale = Math.floor(ratio * Math.min((window.innerWidth - 16) / (columns * cellWidth), (window.innerHeight - bar) / (rows * cellHeight)));
    const wanted = Math.max(1, scale);
    if (wanted !== view.scale) view.setScale(wanted);
    canvas.style.width = `${canvas.width / ratio}px`;
    canvas.style.height = `${canvas.height / ratio}px`;
  }
  view.onDrawn = () => {
    if (view.cursor.shape !== 0 && state.firstPromptAt === null) state.firstPromptAt = performance.now();
  };
  window.addEventListener('resize', fit);
  fit();
  document.fonts.load(`14px PowermodMono`).then(() => {
    view.forget();
    view.draw();
  }, () => {});

  // Browsers let a page make sound only after a key or a click.
  let audio = null;
  function unlockAudio() {
    if (!audio && window.AudioContext) audio = new AudioContext();
  }
  function ring() {
    state.bells++;
    if (!audio) return;
    const tone = audio.createOscillator();
    const gain = audio.createGain();
    tone.type = 'square';
    tone.frequency.value = 800;
    gain.gain.value = 0.05;
    tone.connect(gain).connect(audio.destination);
    tone.start();
    tone.stop(audio.currentTime + 0.12);
  }

  async function copyText(text) {
    state.copied = text;
    try {
      await navigator.clipboard.writeText(text);
    } catch (failure) {
      const area = document.createElement('textarea');
      area.value = text;
      document.body.appendChild(area);
      area.select();
      document.execCommand('copy');
      area.remove();
    }
  }
  canvas.addEventListener('selected', (event) => copyText(event.detail));
  document.getElementById('copy-result').addEventListener('click', () => {
    const digits = view.lastResultDigits();
    note.textContent = digits ? `Copiate ${digits.length} cifre.` : 'Nessun risultato da copiare.';
    if (digits) copyText(digits);
    canvas.focus();
  });
  restart.addEventListener('click', () => window.location.reload());

  let program = null;
  const page = {
    addScrolledRows: (cells) => view.addScrolledRows(cells),
    show: (cells, cursorRow, cursorColumn, shape, bell) => {
      view.show(cells, cursorRow, cursorColumn, shape);
      if (bell) ring();
    },
    ended: (status) => {
      state.status = status;
      note.textContent = `Il programma è terminato (stato ${status}). Per avviarlo di nuovo ricaricare la pagina.`;
      restart.hidden = false;
    },
    microsecondsSinceMidnight: () => {
      const now = new Date();
      return ((now.getHours() * 60 + now.getMinutes()) * 60 + now.getSeconds()) * 1e6 + now.getMilliseconds() * 1000;
    },
  };

  window.addEventListener('keydown', (event) => {
    if (!program || state.status !== null || event.isComposing) return;
    if (event.shiftKey && (event.key === 'PageUp' || event.key === 'PageDown')) {
      view.scrollBy(event.key === 'PageUp' ? rows - 1 : 1 - rows);
      event.preventDefault();
      return;
    }
    unlockAudio();
    const taken = program.ccall('powermodDomKey', 'number', ['string', 'number', 'number', 'number', 'number'],
      [event.key, event.ctrlKey, event.shiftKey, event.altKey, event.metaKey]);
    if (taken) event.preventDefault();
  });

  // The program uses WebAssembly's vector instructions, which the browsers
  // of the last years all run: where they are missing (this module of one
  // vector instruction does not validate), the page says so rather than
  // staying blank.
  const vectorModule = new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0, 1, 5, 1, 96, 0, 1, 123, 3, 2, 1, 0, 10, 8, 1, 6, 0, 65, 0, 253, 15, 11]);
  if (typeof WebAssembly !== 'object' || !WebAssembly.validate(vectorModule)) {
    note.textContent = 'Questo browser non esegue WebAssembly con le istruzioni vettoriali (SIMD): il programma richiede un browser più recente.';
    return;
  }
  createPowermod({ page }).then((module) => {
    program = module;
    state.program = module;
  }, (failure) => {
    note.textContent = `Il programma non si è potuto avviare: ${failure}`;
  });
  canvas.focus();
})();
