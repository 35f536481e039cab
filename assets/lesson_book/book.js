// Book presentation of a served page: the content flows into columns shown two pages at a
// time, turned with the arrow keys or a click on either half, with a sound per turn. Marks are
// pages the pupil pinned; they go back to the app as the JSON text of a list.
(function () {
    if (window.zqBookSetup) return;
    var setup = { sounds: {}, marks: [], toc: null };
    var on = false, page = 0, style = null, bar = null, spacer = null;

    function play(uri) {
        if (!uri) return;
        try { new Audio(uri).play().catch(function () {}); } catch (e) {}
    }
    function flipSound() {
        var flips = setup.sounds.flip || [];
        if (flips.length) play(flips[Math.floor(Math.random() * flips.length)]);
    }
    function pageWidth() { return Math.floor(window.innerWidth / 2); }
    function rightToLeft() { return getComputedStyle(document.documentElement).direction === 'rtl'; }
    // The columns scroll inside the body (the page keeps the window itself from scrolling).
    function columns() {
        return Math.max(1, Math.round(document.body.scrollWidth / (window.innerWidth / 2)));
    }
    // A PDF book counts its pages; flowed text counts its columns.
    function pageCount() {
        var sections = setup.toc ? document.querySelectorAll('section.page').length : 0;
        if (sections) return sections;
        return Math.max(1, columns() - (spacer ? 1 : 0));
    }
    // The last spread needs a second column to scroll to, even an empty one.
    function padLastSpread() {
        if (spacer) spacer.remove();
        spacer = null;
        if (columns() % 2 === 0) return;
        spacer = document.createElement('div');
        spacer.style.cssText = 'break-before:column;height:1px';
        document.body.insertBefore(spacer, bar);
    }
    function show() {
        page = Math.max(0, Math.min(page, pageCount() - 1));
        page -= page % 2;
        // Right-to-left columns run leftwards: the scroll offset is negative there.
        document.body.scrollLeft = (rightToLeft() ? -1 : 1) * page * pageWidth();
        if (bar) {
            var marked = setup.marks.some(function (m) { return m.page === page; });
            bar.querySelector('.zq-mark').textContent = marked ? '\u2605' : '\u2606';
            bar.querySelector('.zq-at').textContent = (page + 1) + ' / ' + pageCount();
        }
    }
    function turn(by) {
        var next = page + 2 * by;
        if (next < 0 || next >= pageCount()) return;
        page = next;
        flipSound();
        show();
    }
    function toggleMark() {
        var at = setup.marks.findIndex(function (m) { return m.page === page; });
        if (at >= 0) setup.marks.splice(at, 1); else setup.marks.push({ page: page });
        if (window.zqMarks) window.zqMarks(JSON.stringify(setup.marks));
        show();
    }
    // The table of contents as a list to jump from; deeper entries indented.
    function contents() {
        var list = document.createElement('select');
        list.className = 'zq-toc';
        list.setAttribute('aria-label', '\u2630');
        var head = document.createElement('option');
        head.textContent = '\u2630';
        head.value = '';
        list.appendChild(head);
        setup.toc.forEach(function (entry) {
            var option = document.createElement('option');
            option.textContent = '\u00a0\u00a0'.repeat(entry.level || 0) + entry.text;
            option.value = String(entry.page);
            list.appendChild(option);
        });
        list.onchange = function () {
            if (list.value === '') return;
            page = Number(list.value);
            list.value = '';
            flipSound();
            show();
        };
        return list;
    }
    function onKey(e) {
        var rtl = rightToLeft();
        if (e.key === 'ArrowRight') turn(rtl ? -1 : 1);
        else if (e.key === 'ArrowLeft') turn(rtl ? 1 : -1);
        else return;
        e.preventDefault();
    }
    function onClick(e) {
        if (bar && bar.contains(e.target)) return;
        if (e.target.closest && e.target.closest('a')) return;
        var rtl = rightToLeft();
        var forward = (e.clientX > window.innerWidth / 2) !== rtl;
        turn(forward ? 1 : -1);
    }
    function enter() {
        style = document.createElement('style');
        style.textContent =
            'html,body{height:100%;overflow:hidden;box-sizing:border-box}' +
            // The side margins sit outside the scrolling body, so that its last spread scrolls
            // fully into view.
            'html{padding:0 24px}' +
            'body{column-width:' + (pageWidth() - 48) + 'px;column-gap:48px;' +
            'column-fill:auto;padding:24px 0;margin:0}' +
            '.zq-bar{position:fixed;bottom:8px;left:50%;transform:translateX(-50%);' +
            'display:flex;gap:12px;align-items:center;padding:4px 12px;border-radius:16px;' +
            'background:rgba(0,0,0,.6);color:#fff;font:14px sans-serif;z-index:9999}' +
            '.zq-bar button{background:none;border:0;color:inherit;font:inherit;cursor:pointer}' +
            '.zq-bar select{max-width:40vw;background:none;border:0;color:inherit;font:inherit}' +
            '.zq-bar option{color:#000}';
        // A PDF book (it comes with contents): one page image per column, fitted whole.
        if (setup.toc) {
            style.textContent +=
                'section.page{width:100%;height:calc(100vh - 48px);margin:0;background:none;' +
                'break-inside:avoid;break-after:column}';
        }
        document.head.appendChild(style);
        // A page that stays hidden until the book is on shows now.
        document.documentElement.classList.add('zq-book');
        bar = document.createElement('div');
        bar.className = 'zq-bar';
        bar.innerHTML = '<button class="zq-prev">\u2039</button><span class="zq-at" dir="ltr"></span>' +
            '<button class="zq-mark"></button><button class="zq-next">\u203a</button>';
        bar.querySelector('.zq-prev').onclick = function () { turn(-1); };
        bar.querySelector('.zq-next').onclick = function () { turn(1); };
        bar.querySelector('.zq-mark').onclick = toggleMark;
        if (setup.toc && setup.toc.length) bar.appendChild(contents());
        document.body.appendChild(bar);
        padLastSpread();
        document.addEventListener('keydown', onKey);
        document.addEventListener('click', onClick);
        play(setup.sounds.open);
        show();
    }
    function leave() {
        if (style) style.remove();
        if (bar) bar.remove();
        if (spacer) spacer.remove();
        document.documentElement.classList.remove('zq-book');
        style = bar = spacer = null;
        document.removeEventListener('keydown', onKey);
        document.removeEventListener('click', onClick);
        document.body.scrollLeft = 0;
        window.scrollTo(0, 0);
        play(setup.sounds.close);
    }

    window.zqBookSetup = function (value) {
        setup.sounds = value.sounds || {};
        setup.marks = Array.isArray(value.marks) ? value.marks.slice() : [];
        setup.toc = value.toc || null;
        if (window.__zqBookPending) {
            window.__zqBookPending = false;
            window.zqBook(true);
        }
    };
    window.zqBook = function (value) {
        value = !!value;
        if (value === on) return;
        on = value;
        if (on) enter(); else leave();
    };
    window.addEventListener('resize', function () { if (on) { leave(); on = false; window.zqBook(true); } });
})();
