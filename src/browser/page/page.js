// The page around the screen: the program started with the page's hooks;
// the keys handed to it from the keyboard, from on-screen keyboards, input
// methods and dictation, and from the bar of PC keys on touch screens; the
// bell; the scale that fits the window; the screen's text for screen
// readers; the copy of a selection or of the last result; the notes.
'use strict';

(function () {
  const { ScreenView, cursorShapes, columns, rows, cellWidth, cellHeight } = PowermodScreen;
  const byId = (id) => document.getElementById(id);
  const canvas = byId('screen');
  const keyboard = byId('keyboard');
  const note = byId('note');
  const restart = byId('restart');
  const pcKeys = byId('pc-keys');
  const bar = byId('bar');
  const view = new ScreenView(canvas);
  const screenText = new PowermodScreenText.ScreenText(view, byId('screen-text'), byId('announcement'));
  // What the tests and the timing of the page look at.
  const state = { view, bells: 0, status: null, firstPromptAt: null, copied: null, program: null, warmedUpAt: null };
  window.powermodPage = state;

  // CSS pixels per cell pixel. A whole number of device pixels per cell
  // pixel keeps every letter sharp, and is taken where it leaves no more
  // than a third of the room unused; elsewhere the screen fills the room,
  // drawn at the next whole number and scaled down by the browser. Below
  // letters of about 9 pixels the screen stays that size and the page pans.
  const smallestScale = 0.625;
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const roomWidth = document.documentElement.clientWidth - 16;
    const roomHeight = window.innerHeight - 16 - bar.offsetHeight - pcKeys.offsetHeight;
    const fitting = Math.min(roomWidth / (columns * cellWidth), roomHeight / (rows * cellHeight));
    const whole = Math.floor(fitting * ratio) / ratio;
    const scale = Math.max(smallestScale, whole >= (fitting * 2) / 3 ? whole : fitting);
    const canvasScale = Math.max(1, Math.ceil(scale * ratio - 1e-6));
    if (canvasScale !== view.scale) view.setScale(canvasScale);
    canvas.style.width = `${columns * cellWidth * scale}px`;
    canvas.style.height = `${rows * cellHeight * scale}px`;
  }
  window.addEventListener('resize', fit);
  new ResizeObserver(fit).observe(bar);
  // A window moved to a screen of other pixels is not resized.
  (function watchPixelRatio() {
    window.matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`).addEventListener('change', () => {
      fit();
      watchPixelRatio();
    }, { once: true });
  })();
  fit();
  document.fonts.load(`14px PowermodMono`).then(() => {
    view.forget();
    view.draw();
  }, () => {});

  const motion = window.matchMedia('(prefers-reduced-motion: reduce)');
  view.setSteady(motion.matches);
  motion.addEventListener('change', () => view.setSteady(motion.matches));

  // After each drawing: the screen's text, what a frame brought told, and
  // the keys' field moved to the cursor, where input methods show what
  // they compose.
  let framesShown = 0;
  let framesTold = 0;
  let rowsShown = null;
  let afterFirstPrompt = () => {};
  view.onDrawn = () => {
    if (view.cursor.shape !== cursorShapes.hidden && state.firstPromptAt === null) {
      state.firstPromptAt = performance.now();
      setTimeout(afterFirstPrompt);
    }
    const shown = `${framesShown} ${view.firstShownRow()}`;
    if (shown !== rowsShown) {
      rowsShown = shown;
      screenText.showRows();
    }
    if (framesTold !== framesShown) {
      framesTold = framesShown;
      screenText.announceFrame();
    }
    const cell = canvas.getBoundingClientRect().width / columns;
    keyboard.style.left = `${(view.cursor.column - 1) * cell}px`;
    keyboard.style.top = `${(view.cursor.row - 1) * cell * (cellHeight / cellWidth)}px`;
  };

  const scrolledBack = byId('scrolled-back');
  view.onScrolled = (back) => {
    scrolledBack.hidden = back === 0;
    byId('scrolled-rows').textContent = `Indietro di ${back} ${back === 1 ? 'riga' : 'righe'}`;
  };
  byId('back-to-live').addEventListener('click', () => {
    view.scrollBy(-view.back);
    keyboard.focus();
  });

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

  // The note of a copy stays until the next cycle, known by its title: the
  // one row the dialogue writes in light green.
  let noteOfCopy = false;
  function setNote(text, ofCopy = false) {
    note.textContent = text;
    noteOfCopy = ofCopy;
  }
  const lightGreen = 10;
  function titleRows(cells) {
    let count = 0;
    for (let start = 0; start < cells.length; start += columns) {
      if (((cells[start + 1] >>> 16) & 0x0F) === lightGreen && (cells[start + 1] & 0xFFFF) !== 0x20) count++;
    }
    return count;
  }
  let titlesGone = 0;
  let titlesSeen = 0;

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
      keyboard.focus();
    }
  }
  canvas.addEventListener('selected', (event) => copyText(event.detail));
  byId('copy-result').addEventListener('click', (event) => {
    const digits = view.lastResultDigits();
    setNote(digits ? `Copiate ${digits.length} cifre.` : 'Nessun risultato da copiare.', true);
    if (digits) copyText(digits);
    // A click goes back to typing; a key press on the button leaves the
    // focus on it.
    if (event.detail > 0) keyboard.focus();
  });
  restart.addEventListener('click', () => window.location.reload());

  // The end of the run in words (the statuses of the program's end).
  const endings = new Map([
    [0, 'è terminato normalmente'],
    [5, 'è terminato con lo stato 5: x o q pari a 0 o minore di 0 (Illegal function call)'],
    [6, 'è terminato con lo stato 6: un numero oltre il campo dei numeri (Overflow)'],
    [7, 'è terminato con lo stato 7: memoria esaurita'],
    [11, 'è terminato con lo stato 11: divisione per zero (Division by zero)'],
    [13, 'è terminato con lo stato 13: un segno di tipo (% o &) che il numero non rispetta (Type mismatch)'],
    [14, 'è terminato con lo stato 14: lo spazio dei testi è esaurito (Out of string space)'],
    [130, 'è stato interrotto con Ctrl+C o Ctrl+Break (stato 130)'],
  ]);

  let program = null;
  const page = {
    addScrolledRows: (cells) => {
      view.addScrolledRows(cells);
      titlesGone += titleRows(cells);
    },
    show: (cells, cursorRow, cursorColumn, shape, bell) => {
      view.show(cells, cursorRow, cursorColumn, shape);
      framesShown++;
      if (bell) ring();
      const titles = titlesGone + titleRows(cells);
      if (titles > titlesSeen && noteOfCopy) setNote('');
      titlesSeen = titles;
    },
    ended: (status) => {
      state.status = status;
      view.hideCursor();
      const ending = endings.get(status) ?? `è terminato con lo stato ${status}`;
      setNote(`Il programma ${ending}. Per avviarlo di nuovo ricaricare la pagina.`);
      restart.hidden = false;
    },
    microsecondsSinceMidnight: () => {
      const now = new Date();
      return ((now.getHours() * 60 + now.getMinutes()) * 60 + now.getSeconds()) * 1e6 + now.getMilliseconds() * 1000;
    },
  };

  // A key as the browser names it, handed to the program; true when the
  // program took it, false when it is not the program's (the browser then
  // keeps it). The program's exported function is called directly: while
  // the program waits for a key, the runtime's ccall would answer with a
  // Promise and keep its argument on the stack until the program ends.
  function sendKey(key, { ctrl = false, shift = false, alt = false, meta = false } = {}) {
    if (!program || state.status !== null) return false;
    const stack = program.stackSave();
    try {
      const size = program.lengthBytesUTF8(key) + 1;
      const name = program.stackAlloc(size);
      program.stringToUTF8(key, name, size);
      return program._powermodDomKey(name, ctrl, shift, alt, meta) !== 0;
    } finally {
      program.stackRestore(stack);
    }
  }

  // Typed text, character by character, line ends as Enter.
  function typeText(text) {
    for (const character of text) {
      if (character === '\r' || character === '\n') sendKey('Enter');
      else if (character === '\t') sendKey('Tab');
      else sendKey(character);
    }
  }

  // The text an input method composed, once it commits it; the field
  // is emptied again.
  function takeComposedText() {
    const text = keyboard.value;
    keyboard.value = '';
    if (text) typeText(text);
  }

  // The page's controls after the screen: F10 leaves the screen for them,
  // as it goes to the menu bar in desktop programs (the line editor has no
  // use for it).
  function firstControl() {
    return [...document.querySelectorAll('#pc-keys button, #bar button')].find((button) => button.offsetParent !== null);
  }

  // On a Mac, Option with a key makes a character ("#" on an Italian
  // layout, "å"), as AltGr does elsewhere: it goes to the program as that
  // character.
  const onMac = /^Mac/.test(navigator.platform);

  keyboard.addEventListener('keydown', (event) => {
    if (event.isComposing || !program || state.status !== null) return;
    takeComposedText();
    const plain = !event.ctrlKey && !event.shiftKey && !event.altKey && !event.metaKey;
    if (event.key === 'F10' && plain) {
      event.preventDefault();
      firstControl()?.focus();
      return;
    }
    if (event.shiftKey && (event.key === 'PageUp' || event.key === 'PageDown')) {
      view.scrollBy(event.key === 'PageUp' ? rows - 1 : 1 - rows);
      event.preventDefault();
      return;
    }
    unlockAudio();
    const option = onMac && event.altKey && !event.ctrlKey && !event.metaKey && [...event.key].length === 1;
    const modifiers = { ctrl: event.ctrlKey, shift: event.shiftKey, alt: event.altKey && !option, meta: event.metaKey };
    if (sendKey(event.key, modifiers)) event.preventDefault();
  });

  // Text that comes without a key the program took: from on-screen
  // keyboards, input methods, dictation, a paste or a drop. The field keeps
  // none of it; what an input method composes is taken when it commits.
  keyboard.addEventListener('beforeinput', (event) => {
    if (event.isComposing || event.inputType === 'insertCompositionText') return;
    event.preventDefault();
    if (!program || state.status !== null) return;
    unlockAudio();
    switch (event.inputType) {
      case 'insertLineBreak':
      case 'insertParagraph':
        sendKey('Enter');
        break;
      case 'deleteContentBackward':
        sendKey('Backspace');
        break;
      case 'deleteContentForward':
        sendKey('Delete');
        break;
      default:
        if (event.inputType.startsWith('insert')) typeText(event.data ?? event.dataTransfer?.getData('text/plain') ?? '');
    }
  });
  keyboard.addEventListener('compositionend', takeComposedText);
  keyboard.addEventListener('input', (event) => {
    if (!event.isComposing) takeComposedText();
  });

  // A tap or a click on the screen brings the keys back to it (and up the
  // on-screen keyboard).
  canvas.addEventListener('click', () => keyboard.focus({ preventScroll: true }));

  // The bar of the PC keys that on-screen keyboards lack. Pressing one
  // leaves the focus (and the on-screen keyboard) where it was.
  pcKeys.addEventListener('mousedown', (event) => event.preventDefault());
  pcKeys.addEventListener('click', (event) => {
    const button = event.target.closest('button[data-key]');
    if (!button) return;
    unlockAudio();
    sendKey(button.dataset.key);
  });

  // The program uses WebAssembly's vector instructions, which the browsers
  // of the last years all run: where they are missing (this module of one
  // vector instruction does not validate), the page says so rather than
  // staying blank.
  const vectorModule = new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0, 1, 5, 1, 96, 0, 1, 123, 3, 2, 1, 0, 10, 8, 1, 6, 0, 65, 0, 253, 15, 11]);
  if (typeof WebAssembly !== 'object' || !WebAssembly.validate(vectorModule)) {
    setNote('Questo browser non esegue WebAssembly con le istruzioni vettoriali (SIMD): il programma richiede un browser più recente.');
    return;
  }
  // The program's code, compiled once: as it streams in where the page is
  // served (the browser then keeps the compiled code with the file), from
  // powermod-wasm.js where the page is opened as a file and can fetch
  // nothing.
  function compileProgram() {
    if (window.location.protocol === 'file:') {
      return new Promise((resolve, reject) => {
        const script = document.createElement('script');
        script.src = 'powermod-wasm.js';
        script.onload = () => resolve(WebAssembly.compile(bytesOfHex(globalThis.powermodWasm)));
        script.onerror = () => reject(new Error('powermod-wasm.js non trovato'));
        document.head.appendChild(script);
      });
    }
    // A server that does not name the file application/wasm gets it read whole.
    return WebAssembly.compileStreaming(fetch('powermod.wasm')).catch(() =>
      fetch('powermod.wasm').then((response) => response.arrayBuffer()).then((bytes) => WebAssembly.compile(bytes)));
  }
  function bytesOfHex(hex) {
    const bytes = new Uint8Array(hex.length / 2);
    for (let i = 0; i < bytes.length; i++) bytes[i] = parseInt(hex.substr(2 * i, 2), 16);
    return bytes;
  }
  // An instance of the program on the compiled code, with its own memory.
  const startProgram = (compiled, options) => createPowermod({
    ...options,
    instantiateWasm: (imports, receive) => {
      WebAssembly.instantiate(compiled, imports).then((instance) => receive(instance, compiled));
      return {};
    },
  });

  // While the first prompt waits, a second instance of the program, never
  // shown, runs cycles of 2^46506 on the same compiled code: the browser
  // compiles each function when it first runs and optimises those that run
  // often, so the user's first cycles find them ready (400 cycles leave the
  // first 200 of the user's as fast as later ones; 40 do not). They run in
  // chunks of ten typed ahead, a millisecond or two each, between which the
  // page goes on. The instance shares no memory with the program and is
  // dropped after.
  const warmUpChunks = 40;
  function warmUp(compiled) {
    let instance = null;
    let chunks = 0;
    const keys = [...'2\r46506\r\rs\r'.repeat(10)].map((character) => character.charCodeAt(0));
    const unseen = {
      addScrolledRows() {},
      show() {},
      ended() {},
      microsecondsSinceMidnight: () => 0,
      waitingForKey() {
        if (chunks++ === warmUpChunks) {
          instance = null;
          state.warmedUpAt = performance.now();
          return;
        }
        setTimeout(() => {
          for (const code of keys) instance?._powermodPushEvent(0, code);
        });
      },
    };
    startProgram(compiled, { page: unseen, print() {}, printErr() {} }).then((module) => {
      instance = module;
    });
  }

  compileProgram().then((compiled) => {
    startProgram(compiled, { page }).then((module) => {
      program = module;
      state.program = module;
      afterFirstPrompt = () => warmUp(compiled);
    });
  }).catch((failure) => {
    setNote(`Il programma non si è potuto avviare: ${failure}`);
  });
  keyboard.focus({ preventScroll: true });

  // Kept for use with no network once opened (not from a file, where
  // browsers run no service worker).
  if ('serviceWorker' in navigator && window.location.protocol !== 'file:') {
    navigator.serviceWorker.register('service_worker.js').catch(() => {});
  }
})();
