/* The result page loads this file by name, but no script of the page calls into it:
   it is kept only so that the page finds every file it names. */
