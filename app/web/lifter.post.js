// The module's side of the page, appended to lifter.js: the canvas's pointer and keyboard, the
// text input that brings up a phone's keyboard for the game's text fields, the page lifecycle,
// the audio unlock, and the automation API (Module.lifterCommand and friends, see README).
(function () {
  'use strict';
  var canvas = Module['canvas'] || document.getElementById('canvas');
  var ready = false;  // main() has run: the exported functions may be called
  var framesDrawn = 0;
  var frameWaiters = [];  // {target, resolve}

  addOnPostRun(function () { ready = true; });

  // ---- audio: browsers keep a page silent until the player does something, so the game opens
  // its sound output (the AudioContext) at the first gesture instead of before its first frame.
  // A context made in an event that does not count as a gesture (a touch's pointerdown) starts
  // suspended: every gesture tries to resume it.
  function resumeAudio() {
    if (ready) Module['_lifter_gesture']();
    if (typeof AL === 'undefined' || !AL.contexts) return;
    for (var id in AL.contexts) {
      var c = AL.contexts[id];
      if (c && c.audioCtx && c.audioCtx.state === 'suspended') {
        var p = c.audioCtx.resume();
        if (p && p.catch) p.catch(function () {});
      }
    }
  }
  ['pointerdown', 'pointerup', 'touchend', 'keydown'].forEach(function (type) {
    window.addEventListener(type, resumeAudio, true);
  });

  // ---- the primary pointer, in framebuffer pixels with the origin at the bottom left.
  var activePointer = null;
  function send(phase, e) {
    if (!ready) return;
    var r = canvas.getBoundingClientRect();
    if (r.width <= 0 || r.height <= 0) return;
    var x = (e.clientX - r.left) * canvas.width / r.width;
    var y = canvas.height - (e.clientY - r.top) * canvas.height / r.height;
    Module['_lifter_pointer'](phase, x, y);
  }
  canvas.addEventListener('pointerdown', function (e) {
    // Keeps the focus where it is (the text input, when the player is typing a name).
    e.preventDefault();
    if (!e.isPrimary || activePointer !== null) return;
    if (e.pointerType === 'mouse' && e.button !== 0) return;
    activePointer = e.pointerId;
    try { canvas.setPointerCapture(e.pointerId); } catch (err) { /* the pointer is gone already */ }
    send(0, e);
  });
  canvas.addEventListener('pointermove', function (e) {
    if (e.pointerId === activePointer) send(1, e);
  });
  canvas.addEventListener('pointerup', function (e) {
    if (e.pointerId !== activePointer) return;
    activePointer = null;
    send(2, e);
    // A phone shows its keyboard only for a focus asked for within the gesture.
    if (editing && document.activeElement !== textInput) focusTextInput();
  });
  canvas.addEventListener('pointercancel', function (e) {
    if (e.pointerId !== activePointer) return;
    activePointer = null;
    send(3, e);
  });
  // The wheel scrolls the game's lists, not the page: a notch is 100 pixels or 3 lines.
  canvas.addEventListener('wheel', function (e) {
    e.preventDefault();
    if (!ready) return;
    var notches = e.deltaMode === 1 ? e.deltaY / 3 : e.deltaMode === 2 ? e.deltaY * 3 : e.deltaY / 100;
    var r = canvas.getBoundingClientRect();
    if (r.width <= 0 || r.height <= 0 || !notches) return;
    var x = (e.clientX - r.left) * canvas.width / r.width;
    var y = canvas.height - (e.clientY - r.top) * canvas.height / r.height;
    Module['_lifter_wheel'](x, y, notches);
  }, { passive: false });
  // No scrolling, no double-tap zoom, no synthesized mouse clicks, no long-press menu.
  ['touchstart', 'touchmove', 'touchend'].forEach(function (type) {
    canvas.addEventListener(type, function (e) { e.preventDefault(); }, { passive: false });
  });
  document.addEventListener('contextmenu', function (e) { e.preventDefault(); });

  // ---- the text input laid over the game's focused text field.
  var textInput = document.createElement('input');
  textInput.type = 'text';
  textInput.id = 'lifter-text';
  textInput.setAttribute('autocomplete', 'off');
  textInput.setAttribute('autocorrect', 'off');
  textInput.setAttribute('autocapitalize', 'words');
  textInput.setAttribute('spellcheck', 'false');
  textInput.setAttribute('enterkeyhint', 'done');
  textInput.setAttribute('aria-label', 'Name');
  // Invisible but focusable (a hidden element cannot take the focus); 16px keeps iOS from
  // zooming in on focus. The game draws the text and the caret itself.
  textInput.style.cssText = 'position:fixed;display:none;margin:0;padding:0;border:0;outline:0;' +
      'opacity:0;background:transparent;color:transparent;caret-color:transparent;' +
      'font-size:16px;pointer-events:none;z-index:1';
  document.body.appendChild(textInput);

  var editing = false;      // the game has a focused text field
  var lastValue = '';       // the field's text as the input last showed it
  var composing = false;    // an input method is composing (leave the input's value alone)
  var blurringOurselves = false;

  function focusTextInput() {
    textInput.focus({ preventScroll: true });
    var n = textInput.value.length;
    try { textInput.setSelectionRange(n, n); } catch (err) { /* not a text input on this browser */ }
  }

  Module['__lifterSyncText'] = function (focused, x, y, w, h, text) {
    if (!focused) {
      if (!editing) return;
      editing = false;
      blurringOurselves = true;
      textInput.blur();
      blurringOurselves = false;
      textInput.style.display = 'none';
      window.scrollTo(0, 0);  // iOS may have panned the page to show the input over its keyboard
      if (Module['lifterOnTextEditing']) Module['lifterOnTextEditing'](false);
      return;
    }
    var r = canvas.getBoundingClientRect();
    textInput.style.left = (r.left + x) + 'px';
    textInput.style.top = (r.top + y) + 'px';
    textInput.style.width = Math.max(1, w) + 'px';
    textInput.style.height = Math.max(1, h) + 'px';
    if (!editing) {
      editing = true;
      textInput.value = text;
      lastValue = text;
      textInput.style.display = 'block';
      if (Module['lifterOnTextEditing']) Module['lifterOnTextEditing'](true);
      focusTextInput();
    } else if (!composing && text !== lastValue) {
      textInput.value = text;  // the game changed the text itself
      lastValue = text;
    }
  };

  textInput.addEventListener('input', function (e) {
    if (!editing || !ready) return;
    // Hand the game the difference: phones replace whole words (autocomplete, input methods),
    // so the edit is whatever changed after the common beginning.
    var before = Array.from(lastValue);
    var after = Array.from(textInput.value);
    var same = 0;
    while (same < before.length && same < after.length && before[same] === after[same]) same++;
    var result = ccall('lifter_edit', 'string', ['number', 'string'],
                       [before.length - same, after.slice(same).join('')]);
    lastValue = textInput.value;
    // The field took less than was typed (its length limit): show what it holds.
    if (!e.isComposing && !composing && result !== textInput.value) {
      textInput.value = result;
      lastValue = result;
    }
  });
  textInput.addEventListener('compositionstart', function () { composing = true; });
  textInput.addEventListener('compositionend', function () { composing = false; });
  textInput.addEventListener('keydown', function (e) {
    if (e.key === 'Enter' || e.key === 'Escape') {
      e.preventDefault();
      if (ready) Module['_lifter_key'](3);
    }
  });
  // The player left the field (closed the keyboard, clicked outside the game): the edit ends.
  textInput.addEventListener('blur', function () {
    if (editing && !blurringOurselves && ready) Module['_lifter_key'](3);
  });

  // ---- back: Escape, and the browser's back gesture while a panel of the UI library is open.
  // Each open panel has a history entry of its own; one closed in the game takes its entries
  // back with it (and the popstate that causes is not a back press).
  var panelDepth = 0, skipPops = 0;
  function syncPanelHistory() {
    var open = Module['_lifter_open_panels']();
    while (panelDepth < open) history.pushState({ lifterPanel: ++panelDepth }, '');
    if (panelDepth > open) {
      skipPops++;
      history.go(-(panelDepth - open));
      panelDepth = open;
    }
  }
  window.addEventListener('popstate', function () {
    if (skipPops > 0) { skipPops--; return; }
    if (!ready || panelDepth === 0) return;
    panelDepth--;
    if (!Module['_lifter_back']()) { history.pushState({ lifterPanel: ++panelDepth }, ''); }  // locked: stay
  });

  // ---- keyboard outside text fields: Space lifts, Escape goes back.
  window.addEventListener('keydown', function (e) {
    if (e.target === textInput || e.ctrlKey || e.metaKey || e.altKey) return;
    if (e.key === 'Escape' && ready) { Module['_lifter_back'](); return; }
    if (e.code === 'Space' || e.key === ' ') {
      e.preventDefault();
      if (!e.repeat && ready) Module['_lifter_key'](1);
    }
  });

  // ---- page lifecycle.
  document.addEventListener('visibilitychange', function () {
    if (ready) Module['_lifter_visibility'](document.visibilityState === 'hidden' ? 0 : 1);
  });
  window.addEventListener('pagehide', function () {
    if (ready) Module['_lifter_pagehide']();
  });
  window.addEventListener('pageshow', function (e) {
    if (e.persisted && ready) Module['_lifter_pageshow']();
  });
  // A lost GL context (a phone reclaiming memory) comes back empty: start over from the save.
  canvas.addEventListener('webglcontextlost', function (e) { e.preventDefault(); });
  canvas.addEventListener('webglcontextrestored', function () { location.reload(); });

  // ---- automation API.
  Module['__lifterAfterFrame'] = function () {
    framesDrawn++;
    syncPanelHistory();
    var still = [];
    frameWaiters.forEach(function (w) {
      if (framesDrawn >= w.target) w.resolve(); else still.push(w);
    });
    frameWaiters = still;
  };

  // One driver command; returns its answer ("" for none, "error: ..." for a bad command).
  // `frames N` returns at once: N real frames then pass (see lifterFramesPending).
  Module['lifterCommand'] = function (line) {
    if (!ready) return 'error: the game is still loading';
    return ccall('lifter_command', 'string', ['string'], [String(line)]);
  };
  // Frames still to pass for the `frames` / `run` commands given so far.
  Module['lifterFramesPending'] = function () {
    return ready ? Module['_lifter_frames_pending']() : 0;
  };
  // Resolves once n more frames have been drawn.
  Module['lifterWaitFrames'] = function (n) {
    var answer = Module['lifterCommand']('frames ' + n);
    if (answer) return Promise.reject(new Error(answer));
    return new Promise(function (resolve) {
      if (n <= 0) resolve();
      else frameWaiters.push({ target: framesDrawn + n, resolve: resolve });
    });
  };
  // The game's frame (the canvas's drawing buffer, without the page around it) as a PNG data URL.
  Module['lifterScreenshot'] = function () {
    var file = '/tmp/lifter-screenshot.png';
    var answer = Module['lifterCommand']('screenshot ' + file);
    if (answer) throw new Error(answer);
    var bytes = FS.readFile(file);
    FS.unlink(file);
    var text = '';
    for (var i = 0; i < bytes.length; i += 0x8000)
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return 'data:image/png;base64,' + btoa(text);
  };
})();
