// What more than one part of the page shares: the module's folders, the clear picture, the
// elements found by id, the controls built from the layout, and the state of the view that more
// than one part reads and changes: the module and its window, the layout, and what the page is in
// the middle of.

export const TEAM_FOLDER = "/team";
export const OPEN_FOLDER = "/team-open";

// A clear picture of one pixel: what an image box shows while it shows none.
export const NO_PICTURE = "data:image/gif;base64,R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEAAAIBRAA7";

export const $ = (id) => document.getElementById(id);

export const rows = []; // per layout row: { layout, el, drop, list, shown }
export const byName = new Map(); // control name -> row

export const view = {
    module: null,
    win: null,
    layout: null,
    applying: false, // the page itself is changing the DOM: its focus moves are not reported
    replaying: false,
    replayWaiting: null, // the last waiting effect met while replaying a kept session
    keyCause: null, // "Keyboard" while a key press is being delivered
    keyInProgress: null, // the keydown being handled, for copy and paste through the browser
    pendingPaste: null, // a ReadClipboard waiting for the paste event or the clipboard API
    pendingCopy: null, // a WriteClipboard waiting for the copy event
    messageOpen: false, // the message box is open
    swallowClick: null,
    ended: false,
    awaitingFile: false, // the file input was opened for a ChooseFile
    teamFolder: null, // a FileSystemDirectoryHandle the user picked
    baseline: "",
};
