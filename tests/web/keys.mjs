// Scripted keys for the page tests: a text whose characters are typed as
// they stand ("\r" is Enter) and whose {name} tokens are the other keys,
// turned into console key events [kind, code] (kind 0 a character, 1 a
// PC scan code, 2 Ctrl+Break).
const character = (code) => [0, code];
const scan = (code) => [1, code];

const named = {
  enter: character(13), esc: character(27), bs: character(8), tab: character(9),
  'ctrl-c': character(3), 'ctrl-r': character(18), 'ctrl-n': character(14), 'ctrl-k': character(11),
  'ctrl-b': character(2), 'ctrl-f': character(6), 'ctrl-e': character(5), 'ctrl-u': character(21),
  'ctrl-j': character(10), 'ctrl-g': character(7), 'ctrl-t': character(20), 'ctrl-a': character(1),
  'ctrl-]': character(29), 'ctrl-\\': character(28),
  left: scan(75), right: scan(77), up: scan(72), down: scan(80), home: scan(71), end: scan(79),
  pgup: scan(73), pgdn: scan(81), ins: scan(82), del: scan(83),
  'ctrl-left': scan(115), 'ctrl-right': scan(116), 'ctrl-end': scan(117), 'ctrl-home': scan(119),
  'shift-tab': scan(15), f1: scan(59), f10: scan(68), f11: scan(133), f12: scan(134), 'alt-x': scan(45),
  unmapped: [3, 0], break: [2, 0],
};

export function keyEvents(text) {
  const events = [];
  for (let i = 0; i < text.length; i++) {
    if (text[i] === '{') {
      const end = text.indexOf('}', i);
      const name = text.slice(i + 1, end);
      if (!(name in named)) throw new Error(`unknown key {${name}}`);
      events.push(named[name]);
      i = end;
    } else {
      events.push(character(text.charCodeAt(i)));
    }
  }
  return events;
}
