# A copy of the skin template with two links from common/ back to the copy's
# own folder.
# -DSKIN=samples/skin -DCOPY=the copy
file(REMOVE_RECURSE ${COPY})
file(COPY ${SKIN}/ DESTINATION ${COPY})
file(CREATE_LINK .. ${COPY}/common/up SYMBOLIC)
file(CREATE_LINK .. ${COPY}/common/again SYMBOLIC)
